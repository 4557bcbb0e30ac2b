/*
 * Checks how XferDeque, XferSequence, XferObject and XferArray lay out their data in the block
 * format, and how Load reads it back. Save cases compare hex output. Load cases feed hex into Load
 * and compare both the error text and the container afterwards. Two small records with their own
 * xfer methods give XferObject and XferDeque something to carry.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "tests/core/xfer_test_support.h"

using namespace core::xfer;
using namespace xfer_test;

namespace {

// Both fields go as signed var-ints, so {3, 200} becomes 03 followed by the two-byte 80 C8, since
// 200 is above 63.
struct Entry {
  int tag = 0;
  int count = 0;
  void xfer(VirtualBase& x) { x.XferVarInt(tag).XferVarInt(count); }
  // Equality lets whole deques of entries be compared after a load.
  bool operator==(const Entry&) const = default;
};

struct Generator {
  unsigned state = 0;
  void xfer(VirtualBase& x) { x.XferUInt(state); }
};

}  // namespace

// A deque is wrapped in its own block: F0, then one chunk holding a count var-int and the
// elements, then F1, so an empty deque is F0 01 00 F1. A string instead writes its length as a
// four-byte little-endian int followed by the characters, in one plain chunk. An int array writes
// its ten ints as one 40-byte chunk (prefix 28) with no count.
TEST(XferTemplates, SaveWireForms) {
  struct Case {
    const char* name;
    std::function<void(VirtualBase&)> routine;
    const char* bytes;
  };
  const Case cases[] = {
      {"deque of ints", [](VirtualBase& x) { std::deque<int> q{5, -1}; x.XferDeque(q); },
       "F0 09 02 05 00 00 00 FF FF FF FF F1"},
      {"empty deque", [](VirtualBase& x) { std::deque<int> q; x.XferDeque(q); }, "F0 01 00 F1"},
      {"deque flushes pending payload first",
       [](VirtualBase& x) { int v = 7; std::deque<int> q{1}; x.XferInt(v).XferDeque(q); },
       "04 07 00 00 00 F0 05 01 01 00 00 00 F1"},
      {"deque of records", [](VirtualBase& x) { std::deque<Entry> q{{3, 200}}; x.XferDeque(q); },
       "F0 04 01 03 80 C8 F1"},
      {"string", [](VirtualBase& x) { std::string s = "abc"; x.XferSequence(s); }, "07 03 00 00 00 61 62 63"},
      {"empty string", [](VirtualBase& x) { std::string s; x.XferSequence(s); }, "04 00 00 00 00"},
      {"record", [](VirtualBase& x) { Generator g{0x01020304}; x.XferObject(g); }, "04 04 03 02 01"},
      {"int array",
       [](VirtualBase& x) { int a[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, -1}; x.XferArray(a); },
       "28 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 05 00 00 00 06 00 00 00 07 00 00 00 08 00 00 00 "
       "09 00 00 00 FF FF FF FF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ToHex(SaveBytes(c.routine)), c.bytes);
  }
}

// A bad count is refused against the bytes left in the stream before the queue is resized, so the
// queue keeps its old contents. In the cut-short case the chunk holds the count 3, one int and two
// stray bytes: the first element becomes 5 and the other two stay at the zeros that resizing gave
// them.
TEST(XferTemplates, DequeLoadReplacesTheSize) {
  struct Case {
    const char* name;
    std::deque<int> before;
    const char* bytes;
    std::deque<int> after;
    const char* error;
  };
  const Case cases[] = {
      {"into an empty queue", {}, "F0 09 02 05 00 00 00 FF FF FF FF F1", {5, -1}, ""},
      {"shrinks a longer queue", {9, 9, 9}, "F0 09 02 05 00 00 00 FF FF FF FF F1", {5, -1}, ""},
      {"grows a shorter queue", {9}, "F0 09 02 05 00 00 00 FF FF FF FF F1", {5, -1}, ""},
      {"empty", {9, 9}, "F0 01 00 F1", {}, ""},
      {"stops at the first error; the rest keep what resizing gave them", {9},
       "F0 07 03 05 00 00 00 FF FF F1", {5, 0, 0}, "Stream error: Read EOF"},
      {"damaged count leaves the queue alone", {9}, "F0 05 F0 FF FF FF FF F1", {9},
       "Count 4294967295 exceeds the 1 bytes left in the stream"},
      {"count larger than the bytes left", {9}, "F0 02 05 01 F1", {9}, "Count 5 exceeds the 2 bytes left in the stream"},
      {"missing block", {9}, "02 05 01", {9}, "Expected BeginBlock but got 0x02"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::deque<int> queue = c.before;
    EXPECT_EQ(LoadBytes(Hex(c.bytes), ModeBlock, [&](VirtualBase& x) { x.XferDeque(queue); }), c.error);
    EXPECT_EQ(queue, c.after);
  }
}

// In every failing case the string keeps "old", so it is replaced only when its load succeeds.
// Without block mode the length and characters come with no chunk prefix. A damaged length of
// 0xFFFFFFFF is refused against the zero bytes left.
TEST(XferTemplates, SequenceLoad) {
  struct Case {
    const char* name;
    uint32_t flags;
    const char* bytes;
    std::string after;
    const char* error;
  };
  const Case cases[] = {
      {"string", ModeBlock, "07 03 00 00 00 61 62 63", "abc", ""},
      {"empty string", ModeBlock, "04 00 00 00 00", "", ""},
      {"without block mode", 0, "02 00 00 00 68 69", "hi", ""},
      {"tagged", ModeTags, "07 02 00 00 00 0E 02 00 00 00 68 69", "hi", ""},
      {"empty string has no bytes item", ModeTags, "07 00 00 00 00", "", ""},
      {"damaged length", ModeBlock, "04 FF FF FF FF", "old", "Count 4294967295 exceeds the 0 bytes left in the stream"},
      {"length beyond the stream", ModeBlock, "06 03 00 00 00 61 62", "old", "Count 3 exceeds the 2 bytes left in the stream"},
      {"chunk cut short", ModeBlock, "07 03 00 00 00 61 62", "old", "Stream error: Read EOF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = "old";
    EXPECT_EQ(LoadBytes(Hex(c.bytes), c.flags, [&](VirtualBase& x) { x.XferSequence(text); }), c.error);
    EXPECT_EQ(text, c.after);
  }
}

// Saves a deque of records, an array and a record in one run, then loads them back in the same
// order, so each helper must read exactly what it wrote.
TEST(XferTemplates, RecordsAndArraysLoadBack) {
  std::deque<Entry> entries{{1, 2}, {-3, 4000}};
  int array[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  Generator generator{0xDEADBEEF};
  const Bytes saved = SaveBytes([&](VirtualBase& x) { x.XferDeque(entries).XferArray(array).XferObject(generator); });

  std::deque<Entry> entries2;
  int array2[10] = {};
  Generator generator2;
  EXPECT_EQ(LoadBytes(saved, ModeBlock,
                      [&](VirtualBase& x) { x.XferDeque(entries2).XferArray(array2).XferObject(generator2); }),
            "");
  EXPECT_EQ(entries2, entries);
  EXPECT_TRUE(std::equal(std::begin(array), std::end(array), std::begin(array2)));
  EXPECT_EQ(generator2.state, 0xDEADBEEF);
}

TEST(XferTemplates, DebugTextsFrameContainersOnTaggedStreams) {
  // The block writer writes no debug texts, so a loader that expects them fails on its stream...
  std::deque<int> queue{5};
  const Bytes saved = SaveBytes([&](VirtualBase& x) { x.XferDeque(queue); });
  EXPECT_EQ(LoadBytes(saved, ModeBlock | ModeDebugStrings, [&](VirtualBase& x) { x.XferDeque(queue); }),
            "Tag mismatch, written=1, expected=15");
  // ...while a tagged stream that carries them loads: open label, count, element, close label.
  const Bytes tagged = Hex("0F 00 02 3C 3E 0C 01 06 2A 00 00 00 0F 00 02 3C 2F");
  std::deque<int> loaded;
  EXPECT_EQ(LoadBytes(tagged, ModeDebugStrings, [&](VirtualBase& x) { x.XferDeque(loaded); }), "");
  EXPECT_EQ(loaded, std::deque<int>{42});
}

// Although the loader is constructed with kModeSave, it reads the length 5 and all five characters
// from the 9-byte chunk, replacing the old text without error.
TEST(XferTemplates, LoaderBuiltWithASaveModeStaysInsideTheSequence) {
  const Bytes bytes = Hex("09 05 00 00 00 61 62 63 64 65");
  core::stream::BinaryReadMemory stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
  Load loader(kModeSave, ModeBlock, stream);
  std::string text = "xy";
  loader.XferSequence(text);
  EXPECT_EQ(loader.GetError(), nullptr);
  EXPECT_EQ(text, "abcde");
}
