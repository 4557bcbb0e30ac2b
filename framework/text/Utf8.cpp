/*
 * Converts between UTF-8 bytes and code points; validUtf8 decodes and re-encodes, so each
 * malformed byte becomes U+FFFD and everything else is unchanged.
 */
#include "framework/text/Utf8.h"

namespace cocos2d {

namespace {

constexpr uint32_t kReplacement = 0xFFFD;

// The smallest code point that needs a sequence of this length; a smaller one is an overlong form.
constexpr uint32_t kSmallestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};

}  // namespace

std::vector<uint32_t> decodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        // Lead bytes 0xC0–0xDF start two bytes, 0xE0–0xEF three, 0xF0–0xF7 four; continuation
        // bytes and 0xF8 and above give 0.
        const int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > n) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // 0x7F >> len keeps the lead byte's payload bits: for "é" (C3 A9), 0xC3 & 0x1F = 0x03,
        // then 0x03 << 6 | 0x29 = 0xE9.
        uint32_t cp = len == 1 ? c : c & (0x7F >> len);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) ok = false;
            cp = cp << 6 | (s[i + k] & 0x3F);
        }
        if (!ok || cp < kSmallestOfLength[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) {
            out.push_back(kReplacement);
            // Only one byte is consumed, so the following bytes are examined again: the overlong
            // C0 80 becomes two U+FFFD.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | cp >> 6);
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | cp >> 12);
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | cp >> 18);
        out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string validUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (uint32_t cp : decodeUtf8(text)) appendUtf8(out, cp);
    return out;
}

}  // namespace cocos2d
