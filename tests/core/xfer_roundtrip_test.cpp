/*
 * Round-trip tests for transfer calls. A record that uses every kind of transfer call, with nested
 * blocks, is filled with random values, saved and loaded back. This runs in block mode, with and
 * without versions, and must compare equal. A second test cuts a saved stream at every length and
 * expects each load to report an error.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <random>
#include <string>

#include "tests/core/xfer_test_support.h"

using namespace core::xfer;
using namespace xfer_test;

namespace {

struct Entry {
  int tag = 0;
  int count = 0;
  // The calls chain, and the same order serves both save and load.
  void xfer(VirtualBase& x) { x.XferVarInt(tag).XferVarInt(count); }
  bool operator==(const Entry&) const = default;
};

// A record that uses every kind of transfer call, with nested blocks.
struct Sample {
  int i = 0;
  unsigned u = 0;
  float f = 0;
  unsigned count = 0;
  int varInt = 0;
  uint16_t small = 0;
  std::string text;
  std::deque<int> ints;
  std::deque<Entry> entries;
  int array[10] = {};
  uint8_t version = 0;

  // One xfer serves both directions, so saved and loaded fields always come in the same order, and
  // the blocks nest exactly as the scopes do.
  void xfer(VirtualBase& x) {
    XferVersion(x);
    x.XferInt(i).XferUInt(u).XferType10(f).XferCount(count).XferVarInt(varInt);
    x.VarInt(TypeVarInt, &small, 2);
    x.XferSequence(text);
    {
      BlockScope outer(x);
      x.XferDeque(ints);
      {
        BlockScope inner(x);
        x.XferDeque(entries);
      }
    }
    x.XferArray(array);
  }
  void XferVersion(VirtualBase& x) { version = x.XferVersion(version, 2); }

  // f is compared by its bits, because random bits can form NaN, which never equals itself under
  // ==.
  bool operator==(const Sample& o) const {
    return i == o.i && u == o.u && std::memcmp(&f, &o.f, sizeof f) == 0 && count == o.count && varInt == o.varInt &&
           small == o.small && text == o.text && ints == o.ints && entries == o.entries &&
           std::equal(std::begin(array), std::end(array), std::begin(o.array)) && version == o.version;
  }
};

// Values spread over every length class of the variable-length forms.
int32_t RandomInt(std::mt19937& rng) {
  // Illustrative trace: bits = 0 shifts by 31 and then 1, leaving 0. bits = 31 keeps 31 bits, so
  // the largest value is 2^31 - 1. The two-step shift never shifts by the full 32 bits at once.
  const int bits = std::uniform_int_distribution<int>(0, 31)(rng);
  const int32_t magnitude = static_cast<int32_t>(rng() >> (31 - bits) >> 1);
  // -magnitude - 1 runs from -1 down to INT32_MIN without overflow.
  return rng() & 1 ? magnitude : -magnitude - 1;
}

Sample RandomSample(std::mt19937& rng, size_t maxText) {
  Sample s;
  s.i = RandomInt(rng);
  s.u = static_cast<uint32_t>(RandomInt(rng));
  const uint32_t floatBits = rng();
  std::memcpy(&s.f, &floatBits, sizeof s.f);
  s.count = static_cast<uint32_t>(RandomInt(rng));
  s.varInt = RandomInt(rng);
  s.small = static_cast<uint16_t>(rng());
  s.text.resize(std::uniform_int_distribution<size_t>(0, maxText)(rng));
  for (char& c : s.text) c = static_cast<char>(rng());
  for (int n = std::uniform_int_distribution<int>(0, 20)(rng); n > 0; --n) s.ints.push_back(RandomInt(rng));
  for (int n = std::uniform_int_distribution<int>(0, 20)(rng); n > 0; --n)
    s.entries.push_back({RandomInt(rng), RandomInt(rng)});
  for (int& a : s.array) a = RandomInt(rng);
  // Matches the maximum of 2 passed in XferVersion, so the version that comes back equals this
  // one.
  s.version = 2;
  return s;
}

}  // namespace

TEST(XferRoundTrip, RandomValuesComeBackUnchanged) {
  // A fixed seed makes a failing round repeat.
  std::mt19937 rng(20261212);
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    // Now and then a text longer than one chunk, so values cross chunk boundaries.
    Sample original = RandomSample(rng, round % 50 == 0 ? 150000 : 300);
    for (uint32_t flags : {uint32_t{ModeBlock}, uint32_t{ModeBlock | ModeVersions}}) {
      const Bytes saved = SaveBytes([&](VirtualBase& x) { original.xfer(x); }, flags);
      Sample loaded;
      // Filled beforehand, so equality holds only if loading replaces the deque's contents rather
      // than adding to them.
      loaded.ints = {1, 2, 3};
      ASSERT_EQ(LoadBytes(saved, flags, [&](VirtualBase& x) { loaded.xfer(x); }), "");
      EXPECT_TRUE(loaded == original);
    }
  }
}

TEST(XferRoundTrip, EveryTruncationIsReportedAndNeverCrashes) {
  std::mt19937 rng(7);
  const Sample original = RandomSample(rng, 40);
  // Works on a copy because xfer is not const and original is.
  const Bytes saved = SaveBytes([&](VirtualBase& x) { Sample copy = original; copy.xfer(x); });
  for (size_t length = 0; length < saved.size(); ++length) {
    SCOPED_TRACE(length);
    Bytes cut(saved.begin(), saved.begin() + length);
    Sample loaded;
    EXPECT_NE(LoadBytes(cut, ModeBlock, [&](VirtualBase& x) { loaded.xfer(x); }), "");
  }
}
