/*
 * Tests the memory-backed reader and writer through their shared base. Each operation either
 * completes whole or fails, leaving the cursor and the destination as they were. A failure records
 * a text: "Read EOF" for the reader and "Write overflow" for the writer. Only the first recorded
 * text is kept, and later operations still run after it. A stream used in the wrong direction
 * fails with its own text and leaves the other stream alone.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/stream/BinaryReadMemory.h"
#include "core/stream/BinaryWriteMemory.h"

using core::stream::BinaryReadMemory;
using core::stream::BinaryReadWriteBase;
using core::stream::BinaryWriteMemory;

namespace {

// Maps a null error to an empty string, so EXPECT_EQ can compare it with "" instead of comparing a
// null pointer with a string.
std::string ErrorOf(const BinaryReadWriteBase& stream) { return stream.GetError() ? stream.GetError() : ""; }

// Six distinct values, so a copied byte shows where it came from: position 2 holds 3, position 5
// holds 6.
const std::array<uint8_t, 6> kSix = {1, 2, 3, 4, 5, 6};

}  // namespace

TEST(BinaryReadMemory, BoundedOperationsAreAllOrNothing) {
  struct Case {
    const char* name;
    uint32_t first;   // Read of this many bytes, then
    uint32_t second;  // Read of this many
    bool firstFits, secondFits;
    uint32_t left;  // bytes still available at the end
  };
  // Traced case: in "too long keeps cursor" the read of 7 fails at cursor 0, so the read of 6
  // still fits and leaves 0. The error stays "Read EOF" because it is not cleared by the later
  // success.
  const Case cases[] = {
      {"exact", 6, 0, true, true, 0},
      {"short then fits", 2, 4, true, true, 0},
      {"too long keeps cursor", 7, 6, false, true, 0},
      {"second too long", 4, 3, true, false, 2},
      {"zero at end", 6, 0, true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BinaryReadMemory reader(kSix.data(), kSix.size());
    // Filled with 0xEE so any byte a failed read wrote would show.
    std::vector<uint8_t> out(8, 0xEE);
    reader.Read(out.data(), c.first);
    EXPECT_EQ(reader.GetError() == nullptr, c.firstFits);
    if (c.firstFits) {
      EXPECT_EQ(0, std::memcmp(out.data(), kSix.data(), c.first));
    } else {
      EXPECT_EQ(out, std::vector<uint8_t>(8, 0xEE)) << "a failed read leaves the destination alone";
    }
    // After a failed first read the cursor has not moved, so the second read starts again at byte
    // 0.
    const uint32_t offset = c.firstFits ? c.first : 0;
    std::vector<uint8_t> out2(8, 0xEE);
    reader.Read(out2.data(), c.second);
    if (c.secondFits) {
      EXPECT_EQ(0, std::memcmp(out2.data(), kSix.data() + offset, c.second));
    }
    EXPECT_EQ(reader.Available(), c.left);
    EXPECT_EQ(ErrorOf(reader), c.firstFits && c.secondFits ? "" : "Read EOF");
  }
}

// After Skip(2) four bytes are left. The read of 10 fails without consuming any of them, so the
// read of 4 gets bytes 3 to 6, while the earlier error remains.
TEST(BinaryReadMemory, ShortReadLeavesBytesForTheNextRead) {
  BinaryReadMemory reader(kSix.data(), kSix.size());
  uint8_t out[10] = {};
  reader.Skip(2);
  reader.Read(out, 10);
  EXPECT_EQ(ErrorOf(reader), "Read EOF");
  reader.Read(out, 4);
  EXPECT_EQ(out[0], 3);
  EXPECT_EQ(out[3], 6);
  EXPECT_EQ(reader.Available(), 0u);
  EXPECT_EQ(ErrorOf(reader), "Read EOF");
}

// A null block reports nothing available whatever size is passed. Only a read of at least one byte
// fails.
TEST(BinaryReadMemory, NullBlockReadsAsEmptyWhateverTheSize) {
  BinaryReadMemory reader(nullptr, 100);
  uint8_t byte = 0;
  reader.Read(&byte, 0);
  EXPECT_EQ(reader.GetError(), nullptr);
  EXPECT_EQ(reader.Available(), 0u);
  reader.Read(&byte, 1);
  EXPECT_EQ(ErrorOf(reader), "Read EOF");
}

// The failed Skip(7) leaves all six bytes. The following Skip(6) still moves although an error is
// already recorded.
TEST(BinaryReadMemory, SkipFailsWithoutMoving) {
  BinaryReadMemory reader(kSix.data(), kSix.size());
  reader.Skip(7);
  EXPECT_EQ(reader.Available(), 6u);
  reader.Skip(6);
  EXPECT_EQ(reader.Available(), 0u);
  EXPECT_EQ(ErrorOf(reader), "Read EOF");
}

// Filling the block exactly is allowed. The fifth byte overflows, the size stays 4 and the bytes
// already written remain.
TEST(BinaryWriteMemory, CapacityIsFixed) {
  uint8_t block[4] = {};
  BinaryWriteMemory writer(block, sizeof block);
  writer.Write(kSix.data(), 4);
  EXPECT_EQ(writer.GetError(), nullptr);
  EXPECT_EQ(writer.GetSize(), 4u);
  writer.Write(kSix.data(), 1);
  EXPECT_EQ(ErrorOf(writer), "Write overflow");
  EXPECT_EQ(writer.GetSize(), 4u);
  EXPECT_EQ(block[3], 4);
}

// 2 + 4 = 6 exceeds 5, so none of the second write lands. 2 + 3 = 5 fits exactly.
TEST(BinaryWriteMemory, WholeWriteIsDroppedWhenItDoesNotFit) {
  uint8_t block[5] = {};
  BinaryWriteMemory writer(block, sizeof block);
  writer.Write(kSix.data(), 2);
  writer.Write(kSix.data(), 4);  // would overflow by one: nothing of it lands
  EXPECT_EQ(writer.GetSize(), 2u);
  EXPECT_EQ(block[2], 0);
  writer.Write(kSix.data(), 3);  // later writes that fit still succeed
  EXPECT_EQ(writer.GetSize(), 5u);
  EXPECT_EQ(ErrorOf(writer), "Write overflow");
}

// Even zero-length operations in the wrong direction fail, such as a reader's Write of 0 or a
// writer's Skip(0).
TEST(BinaryStreams, WrongDirectionRecordsTheStreamsOwnText) {
  uint8_t block[16] = {};
  uint8_t scratch[4] = {};
  struct Case {
    const char* name;
    bool writer;
    std::function<void(BinaryReadWriteBase&, BinaryReadWriteBase&)> op;
    const char* error;
  };
  const Case cases[] = {
      {"reader Write", false, [&](auto& s, auto&) { s.Write(scratch, 1); }, "Read EOF"},
      {"reader Write of 0", false, [&](auto& s, auto&) { s.Write(scratch, 0); }, "Read EOF"},
      {"writer Read", true, [&](auto& s, auto&) { s.Read(scratch, 1); }, "Write overflow"},
      {"writer Skip", true, [&](auto& s, auto&) { s.Skip(0); }, "Write overflow"},
      {"writer CopyTo", true, [&](auto& s, auto& other) { s.CopyTo(1, other); }, "Write overflow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BinaryReadMemory reader(kSix.data(), kSix.size());
    BinaryWriteMemory writer(block, sizeof block);
    BinaryReadWriteBase& subject = c.writer ? static_cast<BinaryReadWriteBase&>(writer) : reader;
    BinaryReadWriteBase& other = c.writer ? static_cast<BinaryReadWriteBase&>(reader) : writer;
    EXPECT_EQ(subject.IsWriter(), c.writer);
    // No error is recorded although 100 exceeds the writer's 16 bytes and the reader cannot grow.
    subject.Reserve(100);  // a hint only
    EXPECT_EQ(subject.GetError(), nullptr);
    c.op(subject, other);
    EXPECT_EQ(ErrorOf(subject), c.error);
    EXPECT_EQ(other.GetError(), nullptr);
  }
}

// The writer overflows and then fails a Read. It keeps the overflow text, and the SetError that
// follows does not replace it either.
TEST(BinaryStreams, FirstErrorWins) {
  uint8_t block[1] = {};
  BinaryWriteMemory writer(block, sizeof block);
  writer.Write(kSix.data(), 2);
  uint8_t byte;
  writer.Read(&byte, 1);
  EXPECT_EQ(ErrorOf(writer), "Write overflow");

  char text[] = "first";
  writer.SetError(text);
  BinaryReadMemory reader(kSix.data(), kSix.size());
  reader.SetError(text);
  std::strcpy(text, "later");  // the stream keeps its own copy
  reader.SetError("second");
  EXPECT_EQ(ErrorOf(reader), "first");
}

// Copying 3 bytes into a 2-byte writer fails only on the writer's side. The reader still gives up
// its last 3 bytes, so its next copy finds nothing.
TEST(BinaryStreams, CopyToPassesBytesAndAdvancesEvenIfTheDestinationIsFull) {
  uint8_t big[8] = {};
  BinaryReadMemory reader(kSix.data(), kSix.size());
  BinaryWriteMemory fits(big, sizeof big);
  reader.CopyTo(3, fits);
  EXPECT_EQ(fits.GetSize(), 3u);
  EXPECT_EQ(big[2], 3);

  uint8_t small[2] = {};
  BinaryWriteMemory tooSmall(small, sizeof small);
  reader.CopyTo(3, tooSmall);
  EXPECT_EQ(ErrorOf(tooSmall), "Write overflow");
  EXPECT_EQ(reader.GetError(), nullptr);
  EXPECT_EQ(reader.Available(), 0u);

  reader.CopyTo(1, fits);  // nothing left: the reader fails, the destination gets nothing
  EXPECT_EQ(ErrorOf(reader), "Read EOF");
  EXPECT_EQ(fits.GetSize(), 3u);
}
