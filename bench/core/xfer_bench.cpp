// Saving and loading a record the size of an undo snapshot through the block format, against the least a
// transfer could cost: one stream call per value, no chunking, no var-ints. The ratios say what the chunk buffer
// and the checks of the loader cost on top of moving the bytes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <deque>
#include <string>

#include "core/stream/BinaryReadMemory.h"
#include "core/stream/BinaryWriteMemory.h"
#include "core/xfer/Load.h"
#include "core/xfer/SaveWithBlockNoTag.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace core::xfer;

constexpr uint32_t kCapacity = 4720;

struct Entry {
  int tag = 0;
  int count = 0;
  void xfer(VirtualBase& x) { x.XferVarInt(tag).XferVarInt(count); }
};

struct Snapshot {
  std::string section = "game_normal";
  std::deque<Entry> hitCombos;
  int quotas[10] = {};
  unsigned randomState = 12345;
  std::deque<int> deck;

  Snapshot() {
    for (int i = 0; i < 20; ++i) hitCombos.push_back({i % 5 + 1, i * 3});
    for (int i = 0; i < 10; ++i) quotas[i] = i * 7;
    for (int i = 0; i < 300; ++i) deck.push_back(i % 5 + 1);
  }

  void xfer(VirtualBase& x) {
    x.XferSequence(section).XferDeque(hitCombos).XferArray(quotas).XferUInt(randomState).XferDeque(deck);
  }

  // The baseline: every value as its own stream call, in host order.
  template <class Stream, class Op>
  void direct(Stream& stream, Op op) {
    uint32_t length = static_cast<uint32_t>(section.size());
    op(stream, &length, 4);
    op(stream, section.data(), length);
    for (Entry& e : hitCombos) {
      op(stream, &e.tag, 4);
      op(stream, &e.count, 4);
    }
    for (int& q : quotas) op(stream, &q, 4);
    op(stream, &randomState, 4);
    for (int& card : deck) op(stream, &card, 4);
  }
};

void SaveAndLoadAgainstDirectCalls(benchmark::State& state) {
  Snapshot snapshot;
  uint8_t block[kCapacity];
  double save = 0, load = 0, directSave = 0, directLoad = 0;
  for (auto _ : state) {
    core::stream::BinaryWriteMemory out(block, kCapacity);
    auto start = Clock::now();
    {
      SaveWithBlockNoTag saver(kModeSave, 0, out);
      snapshot.xfer(saver);
    }
    save += std::chrono::duration<double>(Clock::now() - start).count();

    core::stream::BinaryReadMemory in(block, out.GetSize());
    Snapshot loaded;
    start = Clock::now();
    {
      Load loader(kModeLoad, ModeBlock, in);
      loaded.xfer(loader);
      benchmark::DoNotOptimize(loader.GetError());
    }
    load += std::chrono::duration<double>(Clock::now() - start).count();

    core::stream::BinaryWriteMemory directOut(block, kCapacity);
    start = Clock::now();
    snapshot.direct(directOut, [](auto& s, void* data, uint32_t n) { s.Write(data, n); });
    directSave += std::chrono::duration<double>(Clock::now() - start).count();

    core::stream::BinaryReadMemory directIn(block, directOut.GetSize());
    start = Clock::now();
    loaded.direct(directIn, [](auto& s, void* data, uint32_t n) { s.Read(data, n); });
    directLoad += std::chrono::duration<double>(Clock::now() - start).count();
    benchmark::DoNotOptimize(block);
  }
  state.counters["save/direct"] = save / directSave;
  state.counters["load/direct"] = load / directLoad;
}

}  // namespace

BENCHMARK(SaveAndLoadAgainstDirectCalls);
BENCHMARK_MAIN();
