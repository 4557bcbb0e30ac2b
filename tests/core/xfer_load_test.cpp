/*
 * Tests the loader, which reads values back from a byte stream. A one-letter script of transfer
 * calls runs against hex input, and the test compares the values, the error text and the bytes
 * left. In block mode the values come in chunks, each with a length prefix of one to four bytes,
 * and blocks are bracketed by F0 and F1 tokens. The cases cover prefix forms, variable-length
 * integers, tags, versions and debug texts, as well as skipping and copying blocks. Every case
 * checks that the first failure is recorded and that members are not filled after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/xfer/Load.h"
#include "tests/core/xfer_test_support.h"

using namespace core::xfer;
using namespace xfer_test;

namespace {

// Members start with this value, so a member the loader did not fill is visible.
constexpr int64_t kUntouched = 77;

// Runs a script of transfer calls on a loader and collects what each read call produced:
//   B BeginBlock  E EndBlock  S SkipBlock  K CopyBlock  D DebugText
//   C XferCount  V XferVarInt  I XferInt  U XferUInt  h 16-bit VarInt type 13  H 16-bit VarInt type 12
//   v XferVersion (max 3)  b XferBytes of 2 bytes (little-endian value)
struct Outcome {
  // One entry per read step, holding the member as it stands after the call, so kUntouched marks a
  // read that filled nothing.
  std::vector<int64_t> values;
  std::string error;
  uint32_t left = 0;  // bytes the stream still holds
  Bytes copied;       // what CopyBlock wrote
};

// The hex is decoded into a reader stream, and CopyBlock writes into a 64-byte destination. The
// loader lives in an inner scope, so its error is taken while it exists, and the stream's
// remaining count and the copied bytes are read after it is gone.
Outcome RunScript(uint32_t flags, const std::string& hex, const std::string& script) {
  const Bytes bytes = Hex(hex);
  core::stream::BinaryReadMemory stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
  Bytes copyBlock(64);
  core::stream::BinaryWriteMemory copy(copyBlock.data(), 64);
  Outcome out;
  {
    Load x(kModeLoad, flags, stream);
    for (char step : script) {
      // Every step gets fresh locals set to kUntouched, so one step's leftovers never pass as
      // another's result.
      int i = kUntouched;
      unsigned u = kUntouched;
      uint16_t half = kUntouched;
      uint8_t version = kUntouched;
      // two holds 77 and 0, so an unfilled 'b' also reports 77 | 0 << 8 = 77, which is kUntouched.
      uint8_t two[2] = {kUntouched, 0};
      switch (step) {
        case 'B': x.BeginBlock(); break;
        case 'E': x.EndBlock(); break;
        case 'S': x.SkipBlock(); break;
        case 'K': x.CopyBlock(copy); break;
        case 'D': x.DebugText("<%s>", "label"); break;
        case 'C': x.XferCount(u); out.values.push_back(u); break;
        case 'V': x.XferVarInt(i); out.values.push_back(i); break;
        case 'I': x.XferInt(i); out.values.push_back(i); break;
        case 'U': x.XferUInt(u); out.values.push_back(u); break;
        // The cast makes the stored 16 bits count as signed, so 0xFFFF reports -1.
        case 'h': x.VarInt(TypeVarInt, &half, 2); out.values.push_back(static_cast<int16_t>(half)); break;
        case 'H': x.VarInt(TypeCount, &half, 2); out.values.push_back(half); break;
        case 'v': out.values.push_back(x.XferVersion(version, 3)); break;
        case 'b': x.XferBytes(two, 2); out.values.push_back(two[0] | two[1] << 8); break;
        default: ADD_FAILURE() << "unknown step " << step;
      }
    }
    out.error = ErrorText(x.GetError());
  }
  out.left = stream.Available();
  // Trimmed to the number of bytes CopyBlock wrote.
  copyBlock.resize(copy.GetSize());
  out.copied = copyBlock;
  return out;
}

struct Case {
  const char* name;
  uint32_t flags;
  const char* bytes;
  const char* script;
  std::vector<int64_t> values;
  const char* error;
  // Defaults to 0, so most cases expect the whole stream to be consumed.
  uint32_t left = 0;
};

void Check(const Case& c) {
  SCOPED_TRACE(c.name);
  const Outcome out = RunScript(c.flags, c.bytes, c.script);
  EXPECT_EQ(out.values, c.values);
  EXPECT_EQ(out.error, c.error);
  EXPECT_EQ(out.left, c.left);
}

constexpr uint32_t kBlock = ModeBlock;

}  // namespace

TEST(Load, ReadsTheBlockFormat) {
  // Traced example: in "F0 03 81 2C 7E F1", F0 opens the block and 03 announces a 3-byte chunk.
  // That chunk carries both the count 300 and the var-int -2, and F1 closes the block. In "chunk
  // read whole", left is 1 because the whole 2-byte chunk is taken in although the count uses one
  // byte, and only the F1 stays. Without block mode, B and E read nothing, so the trailing F0
  // stays.
  const Case cases[] = {
      {"count and var-int in a block", kBlock, "F0 03 81 2C 7E F1", "BCVE", {300, -2}, ""},
      {"int", kBlock, "04 01 00 00 00", "I", {1}, ""},
      {"unsigned", kBlock, "04 D4 C3 B2 A1", "U", {0xA1B2C3D4}, ""},
      {"value straddles chunks", kBlock, "02 01 00 02 00 00", "I", {1}, ""},
      {"tokens between chunks do not stop a read", kBlock, "02 01 00 F1 F0 02 00 00", "I", {1}, ""},
      {"empty chunks are passed over", kBlock, "00 00 04 01 00 00 00", "I", {1}, ""},
      {"two-byte prefix", kBlock, "80 04 01 00 00 00", "I", {1}, ""},
      {"three-byte prefix", kBlock, "C0 00 04 01 00 00 00", "I", {1}, ""},
      {"four-byte prefix is read", kBlock, "E0 00 00 04 01 00 00 00", "I", {1}, ""},
      {"chunk read whole, rest stays in the stream", kBlock, "02 05 06 F1", "C", {5}, "", 1},
      {"unsigned five-byte var-int", kBlock, "05 F0 00 00 00 10", "C", {0x10000000}, ""},
      {"signed forms sign-extend", kBlock, "0A 40 BF BF DF FF DF EF FF FF EF", "VVVV", {-64, -65, -8193, -1048577},
       ""},
      {"16-bit signed", kBlock, "01 7F", "h", {-1}, ""},
      {"16-bit unsigned", kBlock, "03 C0 FF FF", "H", {65535}, ""},
      {"16-bit keeps the low half", kBlock, "03 C1 00 00", "H", {0}, ""},
      {"bytes", kBlock, "02 AA BB", "b", {0xBBAA}, ""},
      {"no block mode reads the stream directly", 0, "01 00 00 00 F0", "IBE", {1}, "", 1},
      {"skip block", kBlock, "F0 02 AA BB F0 01 CC F1 F1 04 01 00 00 00", "SI", {1}, ""},
      {"skip empty block", kBlock, "F0 F1 01 05", "SC", {5}, ""},
      {"copy block", kBlock, "F0 02 AA BB F0 01 CC F1 F1 04 01 00 00 00", "KI", {1}, ""},
  };
  for (const Case& c : cases) Check(c);
}

TEST(Load, RecordsTheFirstFailure) {
  // The left counts show how far each failure got. In "truncated chunk hands out nothing" the 04
  // prefix is consumed but the two data bytes remain, because the short chunk read fails whole. In
  // "nothing is read after an error" only the invalid F5 is taken and the five bytes after it
  // stay. Skip and copy share one error text when block mode is off or bytes are unread.
  const Case cases[] = {
      {"one count too many reads past EndBlock", kBlock, "F0 03 81 2C 7E F1", "BCVCE", {300, -2, kUntouched},
       "Stream error: Read EOF"},
      {"EndBlock with unread bytes leaves the token", kBlock, "F0 03 05 06 07 F1", "BCE", {5},
       "2 unread bytes remaining before EndBlock", 1},
      {"BeginBlock with unread bytes", kBlock, "02 05 06 F0", "CB", {5}, "1 unread bytes remaining before BeginBlock",
       1},
      {"invalid token", kBlock, "F5 00", "I", {kUntouched}, "Invalid stream token 0xf5", 1},
      {"empty stream", kBlock, "", "I", {kUntouched}, "Stream error: Read EOF"},
      {"empty stream, no block mode", 0, "", "I", {kUntouched}, "Stream error: Read EOF"},
      {"short stream, no block mode", 0, "01 00 00", "I", {kUntouched}, "Stream error: Read EOF", 3},
      {"BeginBlock finds a chunk", kBlock, "01 05", "B", {}, "Expected BeginBlock but got 0x01", 1},
      {"EndBlock finds BeginBlock", kBlock, "F0 F0", "BE", {}, "Expected EndBlock but got 0xf0"},
      {"BeginBlock at the end", kBlock, "", "B", {}, "Stream error: Read EOF"},
      {"EndBlock at the end", kBlock, "F0", "BE", {}, "Stream error: Read EOF"},
      {"truncated chunk hands out nothing", kBlock, "04 01 00", "I", {kUntouched}, "Stream error: Read EOF", 2},
      {"truncated second chunk hands out no stale bytes", kBlock, "04 01 00 00 00 04 02 00", "II", {1, kUntouched},
       "Stream error: Read EOF", 2},
      {"huge chunk length", kBlock, "EF FF FF FF 01 02", "I", {kUntouched}, "Stream error: Read EOF", 2},
      {"truncated chunk prefix", kBlock, "C0 01", "I", {kUntouched}, "Stream error: Read EOF"},
      {"undefined var-int lead", kBlock, "01 F3", "V", {kUntouched}, "Invalid stream token 0xf3"},
      {"undefined count lead", kBlock, "01 FF", "C", {kUntouched}, "Invalid stream token 0xff"},
      {"var-int cut short keeps the member", kBlock, "02 E0 01", "V", {kUntouched}, "Stream error: Read EOF"},
      {"nothing is read after an error", kBlock, "F5 04 01 00 00 00", "II", {kUntouched, kUntouched},
       "Invalid stream token 0xf5", 5},
      {"skip without block mode", 0, "F0 F1", "S", {}, "Can't skip a block if we're loading without ModeBlock", 2},
      {"copy without block mode", 0, "F0 F1", "K", {}, "Can't skip a block if we're loading without ModeBlock", 2},
      {"skip with unread bytes", kBlock, "02 05 06 F0 F1", "CS", {5}, "1 unread bytes remaining before SkipBlock", 2},
      {"copy with unread bytes", kBlock, "02 05 06 F0 F1", "CK", {5}, "1 unread bytes remaining before SkipBlock",
       2},
      {"skip needs BeginBlock", kBlock, "F1", "S", {}, "Expected BeginBlock but got 0xf1"},
      {"skip on an empty stream", kBlock, "", "S", {}, "Stream error: Read EOF"},
      {"skip meets an invalid token", kBlock, "F0 F7 F1", "S", {}, "Invalid stream token 0xf7", 1},
      {"skip meets a truncated chunk", kBlock, "F0 05 01 02", "S", {}, "Stream error: Read EOF", 2},
      {"skip meets a truncated prefix", kBlock, "F0 81", "S", {}, "Stream error: Read EOF"},
      {"unterminated block", kBlock, "F0 01 00 F0 F1", "S", {}, "Stream error: Read EOF"},
      {"copy meets a truncated chunk", kBlock, "F0 05 01 02", "K", {}, "Stream error: Read EOF", 2},
  };
  for (const Case& c : cases) Check(c);
}

TEST(Load, TagsVersionsAndDebugTexts) {
  // With tags, each value is preceded by its type byte: 6 for an int, 13 for a var-int, 12 for a
  // count, 14 for bytes, 15 for a debug text and 16 for a version. Byte transfers also carry their
  // length, and a different length is an error. A version above the maximum is still returned, but
  // an error is recorded. Without ModeVersions no byte is read and the maximum, 3, comes back. A
  // debug text is stored once as new and later referenced by index, so index 2 in a one-entry
  // table fails.
  const Case cases[] = {
      {"tag matches", ModeTags, "06 01 00 00 00", "I", {1}, ""},
      {"tag mismatch", ModeTags, "07 01 00 00 00", "I", {kUntouched}, "Tag mismatch, written=7, expected=6", 4},
      {"tags inside chunks", kBlock | ModeTags, "05 06 01 00 00 00", "I", {1}, ""},
      {"flag 2 brings tags", ModeDebugStrings, "07 01 00 00 00", "I", {kUntouched},
       "Tag mismatch, written=7, expected=6", 4},
      {"tagged var-int", ModeTags, "0D 7E 0C 05", "VC", {-2, 5}, ""},
      {"var-int tag mismatch", ModeTags, "0C 7E", "V", {kUntouched}, "Tag mismatch, written=12, expected=13", 1},
      {"tagged bytes", ModeTags, "0E 02 00 00 00 AA BB", "b", {0xBBAA}, ""},
      {"bytes length differs", ModeTags, "0E 03 00 00 00 AA BB CC", "b", {kUntouched},
       "Reading different number of bytes, written=3, reading=2", 3},
      {"version within range", ModeVersions, "02", "v", {2}, ""},
      {"version too new", ModeVersions, "04", "v", {4}, "Found version 4 (max known is 3)"},
      {"version tagged", ModeVersions | ModeTags, "10 01", "v", {1}, ""},
      {"no version byte without ModeVersions", 0, "", "v", {3}, ""},
      {"version cut short", ModeVersions, "", "v", {3}, "Stream error: Read EOF"},
      {"debug texts: new, then by index", ModeDebugStrings, "0F 00 02 68 69 0F 01 06 01 00 00 00", "DDI", {1}, ""},
      {"debug text stored empty", ModeDebugStrings, "0F 00 01 FF 0F 01", "DD", {}, ""},
      {"debug text index beyond table", ModeDebugStrings, "0F 00 01 41 0F 02", "DD", {},
       "Invalid debug string index 2"},
      {"debug text tag mismatch", ModeDebugStrings, "06 00", "D", {}, "Tag mismatch, written=6, expected=15", 1},
      {"debug text cut short", ModeDebugStrings, "0F 00 05 41", "D", {}, "Count 5 exceeds the 1 bytes left in the stream",
       1},
      {"debug text ignored without the flag", 0, "06 00", "D", {}, "", 2},
      {"debug texts in block mode", kBlock | ModeDebugStrings, "0B 0F 00 01 41 0F 01 06 02 00 00 00", "DDI", {2}, ""},
  };
  for (const Case& c : cases) Check(c);
}

TEST(Load, CopyBlockPassesTheBlockAsStored) {
  struct CopyCase {
    const char* bytes;
    const char* copied;
  };
  // The block goes out byte for byte as stored, including the tokens and the two-byte prefix form
  // 80 02, and stops at the matching F1. The value after the block is not copied.
  const CopyCase cases[] = {
      {"F0 02 AA BB F0 01 CC F1 F1 04 01 00 00 00", "F0 02 AA BB F0 01 CC F1 F1"},
      {"F0 80 02 AA BB F1", "F0 80 02 AA BB F1"},
      {"F0 F1 F1", "F0 F1"},
      {"01 F1", "01"},  // the opening byte goes out before it is checked
  };
  for (const CopyCase& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(ToHex(RunScript(kBlock, c.bytes, "K").copied), c.copied);
  }
}

// The 3-byte destination overflows, but the loader records no error and ends past the block, so
// the next int reads 9.
TEST(Load, CopyBlockIntoAFullDestinationStillMovesPastTheBlock) {
  const Bytes bytes = Hex("F0 03 01 02 03 F1 04 09 00 00 00");
  core::stream::BinaryReadMemory stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
  uint8_t small[3];
  core::stream::BinaryWriteMemory destination(small, sizeof small);
  Load x(kModeLoad, kBlock, stream);
  x.CopyBlock(destination);
  int value = 0;
  x.XferInt(value);
  EXPECT_EQ(x.GetError(), nullptr);
  EXPECT_EQ(value, 9);
  EXPECT_EQ(ErrorText(destination.GetError()), "Write overflow");
}

// The 65536-byte text is more than the loader keeps. The rest of it is skipped, so the tagged int
// after it still reads 5 without error.
TEST(Load, LongDebugTextIsCutAndTheRestSkipped) {
  Bytes bytes = Hex("0F 00 C1 00 00");  // a new text of 65536 bytes
  bytes.insert(bytes.end(), 65536, 'x');
  for (uint8_t b : Hex("06 05 00 00 00")) bytes.push_back(b);
  int value = 0;
  const std::string error = LoadBytes(bytes, ModeDebugStrings, [&](VirtualBase& x) {
    x.DebugText("label");
    x.XferInt(value);
  });
  EXPECT_EQ(error, "");
  EXPECT_EQ(value, 5);
}

TEST(Load, ConstructionAndErrorText) {
  const Bytes none;
  core::stream::BinaryReadMemory stream(none.data(), 0);
  struct FlagCase {
    uint32_t mode, flags, expectedFlags;
    bool loading;
  };
  // Per this table, modes 1 and 5 load and modes 0 and 2 do not. Flag 2 comes back as 3, so the
  // debug-string flag brings flag 1 with it.
  for (const FlagCase& c : {FlagCase{1, 0, 0, true}, FlagCase{5, 2, 3, true}, FlagCase{1, 8, 8, true},
                            FlagCase{0, 8, 8, false}, FlagCase{2, 0, 0, false}}) {
    Load x(c.mode, c.flags, stream);
    EXPECT_EQ(x.GetFlags(), c.expectedFlags);
    EXPECT_EQ(x.IsLoading(), c.loading);
  }

  Load x(kModeLoad, 0, stream);
  EXPECT_EQ(x.GetError(), nullptr);
  // An empty message is reported as "Xfer error". The SetError after it does not replace it.
  x.SetError("%s", "");
  EXPECT_EQ(ErrorText(x.GetError()), "Xfer error");
  x.SetError("Read EOF");
  EXPECT_EQ(ErrorText(x.GetError()), "Xfer error");

  Load y(kModeLoad, 0, stream);
  const std::string longText(300, 'm');
  // 300 characters plus "!" are cut to the first 255, so the "!" is lost as well.
  y.SetError("%s!", longText.c_str());
  EXPECT_EQ(ErrorText(y.GetError()), longText.substr(0, 255));
}
