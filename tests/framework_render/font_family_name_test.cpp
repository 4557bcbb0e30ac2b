/*
 * Tests getFontFamilyName against TrueType images built in memory by makeFont, plus one system
 * font. makeFont lays out a 12-byte offset table, one 16-byte table record and a "name" table
 * whose string storage follows the records. The cases pin which record wins: name ID 1 only,
 * platform 3 / encoding 1 UTF-16BE ahead of platform 1 bytes, and empty records skipped. The
 * remaining tests feed wrong versions, null data, every truncated prefix and offsets past the end,
 * and expect an empty string or the right name.
 */
#include <gtest/gtest.h>

#include "framework/text/FontFamilyName.h"
#include "tests/framework_render/image_fixtures.h"

using namespace cocos2d;

namespace {

// A minimal TrueType image: offset table, one "name" table with the given records.
struct Record {
    uint16_t platform, encoding, language, nameId;
    std::vector<uint8_t> text;
};

void put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, uint16_t(v >> 16));
    put16(b, uint16_t(v));
}

std::vector<uint8_t> makeFont(const std::vector<Record>& records, uint32_t version = 0x00010000) {
    std::vector<uint8_t> b;
    put32(b, version);
    put16(b, 1);
    // numTables is 1; searchRange, entrySelector and rangeShift are left zero, so the parser must
    // not depend on them.
    put16(b, 0); put16(b, 0); put16(b, 0);
    const uint32_t tableOffset = 12 + 16;
    b.insert(b.end(), {'n', 'a', 'm', 'e'});
    // The checksum is left zero.
    put32(b, 0);
    put32(b, tableOffset);
    const size_t lengthAt = b.size();
    put32(b, 0);
    put16(b, 0);
    put16(b, uint16_t(records.size()));
    // stringOffset: the 6-byte header plus 12 bytes per record, so storage starts right after the
    // last record.
    put16(b, uint16_t(6 + 12 * records.size()));
    uint16_t offset = 0;
    for (const Record& r : records) {
        put16(b, r.platform); put16(b, r.encoding); put16(b, r.language); put16(b, r.nameId);
        put16(b, uint16_t(r.text.size()));
        // Each record's offset is relative to the storage start and is the running sum of the
        // earlier texts' sizes, so the strings pack back to back in record order.
        put16(b, offset);
        offset = uint16_t(offset + r.text.size());
    }
    for (const Record& r : records) b.insert(b.end(), r.text.begin(), r.text.end());
    const uint32_t length = uint32_t(b.size() - tableOffset);
    for (int i = 0; i < 4; ++i) b[lengthAt + i] = uint8_t(length >> (24 - 8 * i));
    return b;
}

std::vector<uint8_t> utf16be(const std::u16string& s) {
    std::vector<uint8_t> out;
    for (char16_t c : s) put16(out, uint16_t(c));
    return out;
}

std::vector<uint8_t> bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

}  // namespace

TEST(FontFamilyName, PicksTheBestRecord) {
    struct Case {
        const char* name;
        std::vector<Record> records;
        std::string expected;
    };
    const Case cases[] = {
        {"windows unicode decoded", {{3, 1, 0x409, 1, utf16be(u"Scifly")}}, "Scifly"},
        {"windows preferred over mac", {{1, 0, 0, 1, bytes("MacName")}, {3, 1, 0x409, 1, utf16be(u"WinName")}},
         "WinName"},
        {"mac bytes when alone", {{1, 0, 0, 1, bytes("MacOnly")}}, "MacOnly"},
        {"non-ascii decoded to utf-8", {{3, 1, 0x407, 1, utf16be(u"Gr\u00fcn")}}, "Gr\xc3\xbcn"},
        {"other name ids ignored", {{3, 1, 0x409, 4, utf16be(u"Full")}, {3, 1, 0x409, 2, utf16be(u"Bold")}}, ""},
        {"empty record skipped", {{3, 1, 0x409, 1, {}}, {1, 0, 0, 1, bytes("Second")}}, "Second"},
    };
    for (const Case& c : cases) {
        const auto font = makeFont(c.records);
        // The case name is streamed so a failure shows which case broke.
        EXPECT_EQ(getFontFamilyName(font.data(), font.size()), c.expected) << c.name;
    }
}

TEST(FontFamilyName, NotTrueTypeOneIsEmpty) {
    // Only the version differs from the default 0x00010000, and the name record is valid, so the
    // empty result comes from the version check alone.
    const auto otto = makeFont({{3, 1, 0x409, 1, utf16be(u"Cff")}}, 0x4F54544F);
    EXPECT_EQ(getFontFamilyName(otto.data(), otto.size()), "");
    // A null pointer with a nonzero size must give an empty string rather than a read.
    EXPECT_EQ(getFontFamilyName(nullptr, 100), "");
}

TEST(FontFamilyName, RealFontAndEveryTruncation) {
    const auto dejavu = fixtures::readFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    // readFile returns an empty vector when the file cannot be opened, so this stops the test on
    // machines without the DejaVu fonts.
    ASSERT_FALSE(dejavu.empty());
    EXPECT_EQ(getFontFamilyName(dejavu.data(), dejavu.size()), "DejaVu Sans");

    const auto small = makeFont({{1, 0, 0, 1, bytes("Abc")}, {3, 1, 0x409, 1, utf16be(u"Abc")}});
    // Each prefix is copied into its own vector so that reads past n touch memory outside that
    // allocation. Any prefix may give no name, but it may never give a partial or garbled one.
    for (size_t n = 0; n < small.size(); ++n) {
        std::vector<uint8_t> part(small.begin(), small.begin() + n);
        const std::string name = getFontFamilyName(part.data(), part.size());
        EXPECT_TRUE(name.empty() || name == "Abc") << n;
    }
}

TEST(FontFamilyName, OffsetsPointingOutsideAreIgnored) {
    auto font = makeFont({{3, 1, 0x409, 1, utf16be(u"Name")}});
    auto badTable = font;
    // The table record starts at byte 12, and its offset field sits 8 bytes in. Setting the high
    // byte makes the offset 0x7F00001C.
    badTable[12 + 8] = 0x7F;  // table offset far beyond the data
    EXPECT_EQ(getFontFamilyName(badTable.data(), badTable.size()), "");
    auto badRecord = font;
    // The name table starts at 28. After its 6-byte header, the first record's offset field is at
    // byte 10, so this high byte turns offset 0 into 0xFF00.
    badRecord[28 + 6 + 10] = 0xFF;  // record offset beyond the storage
    EXPECT_EQ(getFontFamilyName(badRecord.data(), badRecord.size()), "");
}
