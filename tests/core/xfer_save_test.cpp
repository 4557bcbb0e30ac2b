/*
 * Checks the bytes that SaveWithBlockNoTag writes to a memory stream, and a table that interns
 * texts to indexes. Most tests are tables of cases run through SaveBytes and compared as hex text.
 * Across the cases, payload gathers into chunks that each start with a length prefix. BeginBlock
 * and EndBlock write F0 and F1 around their contents, and pending payload is flushed before any
 * token. Var-ints take a one- to five-byte form chosen by size and signedness, and one test loads
 * them back through Load to confirm the round trip.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/xfer/SaveWithBlockNoTag.h"
#include "tests/core/xfer_test_support.h"

using core::xfer::VirtualBase;
using namespace core::xfer;
using namespace xfer_test;

// Each case gives its expected output as hex, and a chunk's first byte is its length: "04 01 00 00
// 00" is one four-byte chunk holding the int 1. An empty block is just F0 F1, with no zero-length
// chunk between the tokens.
TEST(SaveWithBlockNoTag, WritesTheBlockFormat) {
  struct Case {
    const char* name;
    std::function<void(VirtualBase&)> routine;
    const char* bytes;
    // Most cases use block mode alone; the version and debug-text cases set their own flags.
    uint32_t flags = ModeBlock;
  };
  const Case cases[] = {
      {"nothing transferred", [](VirtualBase&) {}, ""},
      {"empty block has no empty chunk", [](VirtualBase& x) { x.BeginBlock(); x.EndBlock(); }, "F0 F1"},
      {"count and var-int in a block",
       [](VirtualBase& x) {
         // 300 needs the two-byte count form: 0x80 | (300 >> 8) gives 81, then the low byte 2C.
         unsigned count = 300;
         // -2 fits the one-byte signed form and is written as its low seven bits, 7E.
         int value = -2;
         // The scope writes F0 when it is built and F1 when it goes out of scope, so both var-ints
         // land between the tokens.
         BlockScope scope(x);
         // Both var-ints share one three-byte chunk, 81 2C then 7E, so the chunk prefix is 03.
         x.XferCount(count).XferVarInt(value);
       },
       "F0 03 81 2C 7E F1"},
      {"int is little-endian", [](VirtualBase& x) { int v = 1; x.XferInt(v); }, "04 01 00 00 00"},
      {"unsigned", [](VirtualBase& x) { unsigned v = 0xA1B2C3D4; x.XferUInt(v); }, "04 D4 C3 B2 A1"},
      {"float", [](VirtualBase& x) { float v = 1.0f; x.XferType10(v); }, "04 00 00 80 3F"},
      {"type code is not written",
       [](VirtualBase& x) { uint8_t b = 9; uint32_t w = 7; x.XferValue8(99, b).XferValue32(3, w); },
       "05 09 07 00 00 00"},
      {"16-bit value", [](VirtualBase& x) { uint16_t v = 0x1234; x.Value16(TypeUInt, &v); }, "02 34 12"},
      {"size 0 writes nothing", [](VirtualBase& x) { int v = 5; x.Value(TypeInt, &v, 0); x.Bytes(&v, 0); }, ""},
      {"pending payload goes before a token",
       [](VirtualBase& x) { int v = 1; x.XferInt(v); x.BeginBlock(); x.XferInt(v); x.EndBlock(); },
       "04 01 00 00 00 F0 04 01 00 00 00 F1"},
      {"bytes carry no length",
       [](VirtualBase& x) { char text[] = "ab"; x.XferBytes(text, 2); }, "02 61 62"},
      {"version without ModeVersions is not written",
       [](VirtualBase& x) { uint8_t v = 0; x.XferVersion(v, 3); }, ""},
      {"version with ModeVersions", [](VirtualBase& x) { uint8_t v = 0; x.XferVersion(v, 3); }, "01 03",
       ModeBlock | ModeVersions},
      {"debug texts are never written",
       [](VirtualBase& x) { x.DebugText("<%s>", "label"); x.DebugString("a"); x.DebugMarker("b"); }, "",
       ModeDebugStrings},
      {"copy and skip do nothing",
       [](VirtualBase& x) {
         // Neither call adds anything to the saver's own output, which stays empty.
         Bytes sink(4);
         core::stream::BinaryWriteMemory stream(sink.data(), 4);
         x.CopyBlock(stream);
         x.SkipBlock();
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SaveBytes destroys the saver before taking the bytes, so whatever is still pending at the
    // end of a routine shows up in the result.
    EXPECT_EQ(ToHex(SaveBytes(c.routine, c.flags)), c.bytes);
  }
}

// One-byte counts hold 0 to 127, and one-byte signed var-ints hold -64 to 63. Each longer form
// sets more high bits in its first byte, up to F0 followed by all four value bytes low first, as
// INT32_MIN shows with F0 00 00 00 80.
TEST(SaveWithBlockNoTag, VarIntsTakeTheShortestForm) {
  struct Case {
    uint32_t type;
    int64_t value;
    const char* bytes;
  };
  const Case cases[] = {
      {TypeCount, 0, "00"},
      {TypeCount, 0x7F, "7F"},
      {TypeCount, 0x80, "80 80"},
      {TypeCount, 300, "81 2C"},
      {TypeCount, 0x3FFF, "BF FF"},
      {TypeCount, 0x4000, "C0 00 40"},
      {TypeCount, 0x1FFFFF, "DF FF FF"},
      {TypeCount, 0x200000, "E0 00 00 20"},
      {TypeCount, 0x0FFFFFFF, "EF FF FF FF"},
      {TypeCount, 0x10000000, "F0 00 00 00 10"},
      {TypeCount, 0xFFFFFFFF, "F0 FF FF FF FF"},
      {TypeVarInt, 0, "00"},
      {TypeVarInt, 63, "3F"},
      {TypeVarInt, 64, "80 40"},
      {TypeVarInt, -64, "40"},
      {TypeVarInt, -65, "BF BF"},
      {TypeVarInt, -2, "7E"},
      {TypeVarInt, 8191, "9F FF"},
      {TypeVarInt, 8192, "C0 00 20"},
      {TypeVarInt, -8192, "A0 00"},
      {TypeVarInt, -8193, "DF FF DF"},
      {TypeVarInt, 1048575, "CF FF FF"},
      {TypeVarInt, 1048576, "E0 00 00 10"},
      {TypeVarInt, -1048577, "EF FF FF EF"},
      {TypeVarInt, 134217727, "E7 FF FF FF"},
      {TypeVarInt, 134217728, "F0 00 00 00 08"},
      {TypeVarInt, -134217728, "E8 00 00 00"},
      {TypeVarInt, -134217729, "F0 FF FF FF F7"},
      {TypeVarInt, INT32_MIN, "F0 00 00 00 80"},
      {TypeInt, -1, "7F"},  // every type but the count is signed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const Bytes saved = SaveBytes([&](VirtualBase& x) {
      // The cast keeps the bit pattern, so -2 is handed over as 0xFFFFFFFE, and the type alone
      // decides whether it is read as signed.
      uint32_t value = static_cast<uint32_t>(c.value);
      x.VarInt(c.type, &value, 4);
    });
    ASSERT_FALSE(saved.empty());
    // The first byte is the chunk's length prefix; a var-int takes at most five bytes, so the
    // prefix is a single byte equal to the count of bytes after it.
    EXPECT_EQ(saved[0], saved.size() - 1) << "one chunk holding the var-int";
    EXPECT_EQ(ToHex(Bytes(saved.begin() + 1, saved.end())), c.bytes);
  }
}

// The chunk prefix follows the var-int's length: one byte for -1, but three bytes for 65535 and
// for -32768.
TEST(SaveWithBlockNoTag, SixteenBitVarIntsExtendByType) {
  struct Case {
    uint32_t type;
    uint16_t value;
    const char* bytes;
  };
  const Case cases[] = {
      {TypeVarInt, 0xFFFF, "01 7F"},         // -1, sign-extended
      {TypeCount, 0xFFFF, "03 C0 FF FF"},    // 65535, zero-extended
      {TypeVarInt, 0x8000, "03 DF 00 80"},   // -32768
  };
  for (const Case& c : cases) {
    uint16_t value = c.value;
    EXPECT_EQ(ToHex(SaveBytes([&](VirtualBase& x) { x.VarInt(c.type, &value, 2); })), c.bytes);
  }
}

// Members of one, three or eight bytes carry their own value (extended to 32 bits by type) and load back into a
// member of the same width.
TEST(SaveWithBlockNoTag, VarIntMembersOfOtherWidthsRoundTrip) {
  struct Case {
    uint32_t type;
    uint32_t size;
    int64_t value;  // the member's value; its low `size` bytes are the member
    const char* bytes;
  };
  const Case cases[] = {
      {TypeVarInt, 1, -1, "01 7F"},
      {TypeVarInt, 1, 100, "02 80 64"},
      {TypeCount, 1, 0xFF, "02 80 FF"},
      {TypeVarInt, 3, -8388608, "04 EF 00 00 80"},
      {TypeCount, 3, 0xFFFFFF, "04 E0 FF FF FF"},
      {TypeVarInt, 8, -2, "01 7E"},
      {TypeCount, 8, 300, "02 81 2C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << ", " << c.size << " bytes, " << c.value);
    // Shifting a uint64_t by 64 bits is undefined, so eight-byte members take the full mask
    // directly; size 3 gives 0xFFFFFF.
    const uint64_t mask = c.size == 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * c.size)) - 1;
    uint64_t member = static_cast<uint64_t>(c.value) & mask;
    EXPECT_EQ(ToHex(SaveBytes([&](VirtualBase& x) { x.VarInt(c.type, &member, c.size); })), c.bytes);
    // A repeating AA pattern shows whether the load writes past the member's low bytes.
    uint64_t loaded = 0xAAAAAAAAAAAAAAAAull;
    // The expected hex is loaded back in block mode and must give no error.
    EXPECT_EQ(LoadBytes(Hex(c.bytes), ModeBlock, [&](VirtualBase& x) { x.VarInt(c.type, &loaded, c.size); }), "");
    EXPECT_EQ(loaded & mask, member);
    EXPECT_EQ(loaded & ~mask, 0xAAAAAAAAAAAAAAAAull & ~mask) << "bytes beyond the member are not touched";
  }
}

// Payloads of up to 127 bytes take a one-byte prefix, and from 128 bytes the two-byte form. At
// 16384 the prefix is C0 40 00, high byte first, whereas a count of 0x4000 is written C0 00 40. A
// chunk holds at most 65536 bytes. So 70000 splits into 65536 bytes after C1 00 00 and the
// remaining 4464 (0x1170) after 91 70, giving 3 + 65536 + 2 + 4464 = 70005.
TEST(SaveWithBlockNoTag, ChunkPrefixesAndSplits) {
  struct Case {
    uint32_t payload;
    std::vector<std::pair<size_t, const char*>> prefixes;  // offset in the stream, prefix bytes
    size_t total;
  };
  const Case cases[] = {
      {127, {{0, "7F"}}, 128},
      {128, {{0, "80 80"}}, 130},
      {16383, {{0, "BF FF"}}, 16385},
      {16384, {{0, "C0 40 00"}}, 16387},
      {65536, {{0, "C1 00 00"}}, 65539},
      {70000, {{0, "C1 00 00"}, {65539, "91 70"}}, 70005},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.payload);
    Bytes payload(c.payload);
    // Payload bytes vary with their position; only the total size and the prefixes at the listed
    // offsets are checked.
    for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<uint8_t>(i * 7);
    const Bytes saved = SaveBytes([&](VirtualBase& x) { x.XferBytes(payload.data(), c.payload); });
    ASSERT_EQ(saved.size(), c.total);
    for (const auto& [offset, hex] : c.prefixes) {
      const Bytes expected = Hex(hex);
      EXPECT_EQ(ToHex(Bytes(saved.begin() + offset, saved.begin() + offset + expected.size())), hex);
    }
  }
}

// The 65536 bytes fill a whole chunk but stay pending inside the saver; only FlushChunk writes the
// three-byte prefix and the payload, 65539 bytes in all.
TEST(SaveWithBlockNoTag, AFullChunkWaitsForTheNextFlush) {
  Bytes block(70000);
  core::stream::BinaryWriteMemory stream(block.data(), static_cast<uint32_t>(block.size()));
  Bytes payload(65536, 0xAB);
  SaveWithBlockNoTag saver(kModeSave, 0, stream);
  saver.XferBytes(payload.data(), 65536);
  EXPECT_EQ(stream.GetSize(), 0u);
  saver.FlushChunk();
  EXPECT_EQ(stream.GetSize(), 65539u);
  saver.FlushChunk();
  EXPECT_EQ(stream.GetSize(), 65539u) << "nothing pending, nothing written";
}

// The saver's flags always include 8 on top of the given ones: 0 reads back as 8 and 4 as 12,
// while 2 and 3 both read back as 11. A debug string table is present exactly when the resulting
// flags include ModeDebugStrings.
TEST(SaveWithBlockNoTag, FlagsAndMode) {
  Bytes block(8);
  core::stream::BinaryWriteMemory stream(block.data(), 8);
  struct Case {
    uint32_t flags, expected;
  };
  for (const Case& c : {Case{0, 8}, Case{2, 11}, Case{4, 12}, Case{3, 11}}) {
    SaveWithBlockNoTag saver(kModeSave, c.flags, stream);
    EXPECT_EQ(saver.GetFlags(), c.expected);
    EXPECT_FALSE(saver.IsLoading());
    EXPECT_EQ(saver.GetDebugStrings() != nullptr, (c.expected & ModeDebugStrings) != 0);
  }
}

// A write that does not fit is dropped whole, never cut to the space left. The stream therefore
// ends holding only prefixes and the token, and the overflow shows up as the stream's error rather
// than the saver's.
TEST(SaveWithBlockNoTag, FullStreamLosesWholeWritesAndTheWriterGoesOn) {
  Bytes block(3);
  core::stream::BinaryWriteMemory stream(block.data(), 3);
  {
    SaveWithBlockNoTag saver(kModeSave, 0, stream);
    int v = 0x01020304;
    saver.XferInt(v);
    saver.BeginBlock();  // prefix fits, the four bytes do not; the token still does
    saver.XferInt(v);
    saver.EndBlock();  // the prefix takes the last byte; data and token are lost
    EXPECT_EQ(saver.GetError(), nullptr) << "the writer records no error of its own";
  }
  EXPECT_EQ(ToHex(block), "04 F0 04");
  EXPECT_EQ(ErrorText(stream.GetError()), "Write overflow");
}

// Index 0 is taken when the table is built, so new texts start at 1, and a repeated text returns
// its first index. The loop adds 20000 texts after three entries, so t12345 sits at 3 + 12345 =
// 12348.
TEST(DebugStringTable, InternsTextsInOrder) {
  DebugStringTable table;
  EXPECT_EQ(table.Count(), 1u);
  EXPECT_EQ(table.Intern(""), 0u);
  EXPECT_EQ(table.Intern("<deque:i>"), 1u);
  EXPECT_EQ(table.Intern("</deque:i>"), 2u);
  EXPECT_EQ(table.Intern("<deque:i>"), 1u);
  EXPECT_EQ(table.Text(2), "</deque:i>");
  EXPECT_EQ(DebugStringTable::Hash(""), 0u);
  // Many texts share buckets; each still keeps its own index.
  for (int i = 0; i < 20000; ++i) table.Intern("t" + std::to_string(i));
  EXPECT_EQ(table.Count(), 20003u);
  EXPECT_EQ(table.Intern("t12345"), 12348u);
  EXPECT_EQ(table.Text(12348), "t12345");
}
