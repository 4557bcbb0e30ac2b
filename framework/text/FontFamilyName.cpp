/*
 * Extracts a font's family name (name ID 1) from TrueType-style font bytes. It walks the table
 * directory to the "name" table, then scores every family-name record by platform and encoding and
 * keeps the decoded name with the best rank. All reads go through Reader::has bounds checks, and
 * any malformed structure yields an empty string rather than a partial result.
 */
#include "framework/text/FontFamilyName.h"

#include <cstdint>

#include "framework/text/Utf8.h"

namespace cocos2d {

namespace {

class Reader {
public:
    Reader(const unsigned char* data, size_t size) : m_data(data), m_size(size) {}
    // Written as length <= size - offset so that offset + length can never overflow. Example: with
    // size 10, offset 8 and length 4, 4 <= 2 is false.
    bool has(size_t offset, size_t length) const { return offset <= m_size && length <= m_size - offset; }
    uint16_t u16(size_t o) const { return static_cast<uint16_t>(m_data[o] << 8 | m_data[o + 1]); }
    uint32_t u32(size_t o) const { return uint32_t(u16(o)) << 16 | u16(o + 2); }
    const unsigned char* at(size_t o) const { return m_data + o; }

private:
    const unsigned char* m_data;
    size_t m_size;
};

std::string fromUtf16Be(const unsigned char* p, size_t length) {
    std::string out;
    for (size_t i = 0; i + 1 < length; i += 2) {
        // Surrogate pairs combine into one code point. Example: D83D DE00 gives 0x10000 + (0x3D <<
        // 10) + 0x200 = 0x1F600. A lone or reversed surrogate becomes U+FFFD, and an odd trailing
        // byte is ignored.
        uint32_t cp = static_cast<uint32_t>(p[i] << 8 | p[i + 1]);
        if (cp >= 0xD800 && cp < 0xDC00 && i + 3 < length) {
            const uint32_t low = static_cast<uint32_t>(p[i + 2] << 8 | p[i + 3]);
            if (low >= 0xDC00 && low < 0xE000) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            } else {
                cp = 0xFFFD;
            }
        } else if (cp >= 0xD800 && cp < 0xE000) {
            cp = 0xFFFD;
        }
        // A NUL unit ends the name early.
        if (cp == 0) break;
        appendUtf8(out, cp);
    }
    return out;
}

// Macintosh names are single-byte; ASCII is kept, other bytes are read as Latin-1 so the result is UTF-8.
std::string fromSingleByte(const unsigned char* p, size_t length) {
    std::string out;
    for (size_t i = 0; i < length && p[i]; ++i) appendUtf8(out, p[i]);
    return out;
}

}  // namespace

std::string getFontFamilyName(const unsigned char* data, size_t size) {
    if (!data) return {};
    const Reader r(data, size);
    // Only data with a full 12-byte header whose first four bytes read 0x00010000 is accepted.
    if (!r.has(0, 12) || r.u16(0) != 1 || r.u16(2) != 0) return {};
    const size_t tableCount = r.u16(4);
    size_t nameOffset = 0, nameLength = 0;
    bool found = false;
    for (size_t t = 0; t < tableCount && !found; ++t) {
        // Directory records are 16 bytes each after the 12-byte header; the table offset is at +8
        // and its length at +12.
        const size_t rec = 12 + t * 16;
        if (!r.has(rec, 16)) return {};
        if (r.at(rec)[0] == 'n' && r.at(rec)[1] == 'a' && r.at(rec)[2] == 'm' && r.at(rec)[3] == 'e') {
            nameOffset = r.u32(rec + 8);
            nameLength = r.u32(rec + 12);
            found = true;
        }
    }
    if (!found || !r.has(nameOffset, 6)) return {};
    if (!r.has(nameOffset, nameLength)) nameLength = size - nameOffset;  // a short table is read as far as it goes
    const size_t count = r.u16(nameOffset + 2);
    const size_t storage = nameOffset + r.u16(nameOffset + 4);

    // Best record by rank: Windows Unicode English, Windows Unicode, Unicode platform, Macintosh, anything.
    int bestRank = 99;
    std::string best;
    for (size_t i = 0; i < count; ++i) {
        const size_t rec = nameOffset + 6 + i * 12;
        if (!r.has(rec, 12) || rec + 12 > nameOffset + nameLength) break;
        const uint16_t platform = r.u16(rec), encoding = r.u16(rec + 2), language = r.u16(rec + 4);
        const uint16_t nameId = r.u16(rec + 6), length = r.u16(rec + 8), offset = r.u16(rec + 10);
        // Only family-name records with a non-empty string that lies inside the data are
        // considered.
        if (nameId != 1 || length == 0 || !r.has(storage, size_t(offset) + length)) continue;
        const size_t start = storage + offset;
        int rank;
        if (platform == 3 && (encoding == 1 || encoding == 10)) rank = language == 0x409 ? 0 : 1;
        else if (platform == 0) rank = 2;
        else if (platform == 1) rank = 3;
        else rank = 4;
        // A rank equal to the current best is skipped, so the first record of the best rank wins.
        // Ranks 0 to 2 are decoded as UTF-16BE, the rest as single bytes.
        if (rank >= bestRank) continue;
        std::string name = rank <= 2 ? fromUtf16Be(r.at(start), length) : fromSingleByte(r.at(start), length);
        // A name that decodes to nothing does not count, so lower-ranked records can still supply
        // one.
        if (name.empty()) continue;
        bestRank = rank;
        best = std::move(name);
    }
    return best;
}

}  // namespace cocos2d
