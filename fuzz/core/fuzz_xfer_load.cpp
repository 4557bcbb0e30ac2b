// Loads arbitrary bytes through a type routine that uses every kind of transfer call, under every flag
// combination. A load must never crash, read out of bounds or size a container beyond the input; a load that
// reports no error must describe values that save and load back unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "core/stream/BinaryReadMemory.h"
#include "core/stream/BinaryWriteMemory.h"
#include "core/xfer/Load.h"
#include "core/xfer/SaveWithBlockNoTag.h"

using namespace core::xfer;

namespace {

struct Record {
  int tag = 0;
  int count = 0;
  void xfer(VirtualBase& x) { x.XferVarInt(tag).XferVarInt(count); }
  bool operator==(const Record&) const = default;
};

struct Sample {
  uint8_t version = 0;
  int i = 0;
  unsigned count = 0;
  int varInt = 0;
  std::string name;
  std::deque<Record> records;
  std::deque<int> ints;
  int array[10] = {};
  std::vector<uint8_t> copied;
  bool copyOverflowed = false;

  void xfer(VirtualBase& x) {
    version = x.XferVersion(version, 1);
    x.XferInt(i).XferCount(count).XferVarInt(varInt).XferSequence(name);
    {
      BlockScope outer(x);
      x.XferDeque(records);
      {
        BlockScope inner(x);
        x.XferArray(array);
        x.XferDeque(ints);
      }
    }
    x.DebugText("<%s>", "opaque");
    // Blocks the loader passes over without knowing their contents.
    if (x.IsLoading()) {
      x.SkipBlock();
      CopyBlock(x);
    } else {
      for (int n = 0; n < 2; ++n) {
        BlockScope opaque(x);
        x.XferInt(i);
      }
    }
  }

  void CopyBlock(VirtualBase& x) {
    uint8_t buffer[512];
    core::stream::BinaryWriteMemory destination(buffer, sizeof buffer);
    x.CopyBlock(destination);
    copied.assign(buffer, buffer + destination.GetSize());
    copyOverflowed = destination.GetError() != nullptr;
  }

  bool SameValues(const Sample& o) const {
    for (int n = 0; n < 10; ++n) {
      if (array[n] != o.array[n]) return false;
    }
    // The version is left out: a saver always writes the newest it knows.
    return i == o.i && count == o.count && varInt == o.varInt && name == o.name &&
           records == o.records && ints == o.ints;
  }
};

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "broken: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (uint32_t flags = 0; flags < 16; ++flags) {
    core::stream::BinaryReadMemory stream(data, static_cast<uint32_t>(size));
    Sample sample;
    bool failed;
    {
      Load loader(kModeLoad, flags, stream);
      sample.xfer(loader);
      failed = loader.GetError() != nullptr;
      if (failed) Check(loader.GetError()[0] != '\0', "empty error text");
    }
    // A damaged count must never size a container beyond what the input could hold.
    Check(sample.name.size() <= size && sample.records.size() <= size && sample.ints.size() <= size,
          "container larger than the input");
    // A copied block arrives whole, both tokens included.
    Check(failed || sample.copyOverflowed ||
              (sample.copied.size() >= 2 && sample.copied.front() == 0xF0 && sample.copied.back() == 0xF1),
          "copied block not whole");

    // The block writer writes neither tags nor debug texts: only those flags can be checked by saving again.
    if (failed || (flags & (ModeTags | ModeDebugStrings))) continue;
    std::vector<uint8_t> saved(1 << 16);
    core::stream::BinaryWriteMemory out(saved.data(), static_cast<uint32_t>(saved.size()));
    {
      SaveWithBlockNoTag saver(kModeSave, flags, out);
      Sample copy = sample;
      copy.xfer(saver);
    }
    Check(out.GetError() == nullptr, "save overflow");
    core::stream::BinaryReadMemory again(saved.data(), out.GetSize());
    Sample reloaded;
    Load loader(kModeLoad, flags | ModeBlock, again);
    reloaded.xfer(loader);
    Check(loader.GetError() == nullptr, "reload failed");
    Check(reloaded.SameValues(sample), "reload differs");
  }
  return 0;
}
