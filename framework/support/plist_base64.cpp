/*
 * Decodes base64 text into bytes. sextet gives each alphabet character its 6-bit value, isSpace
 * skips whitespace, and plistDecodeBase64 packs four sextets into 24 bits and emits three bytes
 * per full group. It then turns a trailing partial group into one or two bytes. Before each append
 * it checks the output against maxBytes.
 */
#include "framework/support/plist_base64.h"

#include <algorithm>

namespace cocos2d {

namespace {

int sextet(char c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    // -1 marks any character outside the alphabet; '=' never reaches here because the loop handles
    // it first.
    return -1;
}

bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\v'; }

}  // namespace

std::optional<std::vector<uint8_t>> plistDecodeBase64(std::string_view text, size_t maxBytes)
{
    std::vector<uint8_t> out;
    // A quick upper bound keeps a huge text from growing the buffer before the cap check below fires.
    out.reserve(std::min(maxBytes, text.size() / 4 * 3 + 3));
    uint32_t bits = 0;
    int count = 0;  // sextets in the current group
    bool padded = false;
    for (char c : text) {
        if (isSpace(c)) continue;
        if (c == '=') {
            padded = true;
            continue;
        }
        const int v = sextet(c);
        // Once '=' has been seen, any further data character fails: padding is accepted only after
        // the last data character, though whitespace may follow it.
        if (v < 0 || padded) return std::nullopt;
        bits = (bits << 6) | (uint32_t)v;
        if (++count == 4) {
            if (out.size() + 3 > maxBytes) return std::nullopt;
            out.push_back((uint8_t)(bits >> 16));
            out.push_back((uint8_t)(bits >> 8));
            out.push_back((uint8_t)bits);
            bits = 0;
            count = 0;
        }
    }
    // One leftover sextet holds only 6 bits, fewer than a byte.
    if (count == 1) return std::nullopt;
    if (count == 2) {
        if (out.size() + 1 > maxBytes) return std::nullopt;
        // Two sextets give 12 bits; the top 8 form the byte and the low 4 are dropped. For "QQ",
        // 16<<6|16 = 1040, and 1040>>4 = 65.
        out.push_back((uint8_t)(bits >> 4));
    } else if (count == 3) {
        if (out.size() + 2 > maxBytes) return std::nullopt;
        // Three sextets give 18 bits: two bytes, with the low 2 bits dropped.
        out.push_back((uint8_t)(bits >> 10));
        out.push_back((uint8_t)(bits >> 2));
    }
    return out;
}

}  // namespace cocos2d
