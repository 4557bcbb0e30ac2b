#pragma once

#include <cstdint>

#include "core/xfer/VirtualBase.h"

// The game's own generator: a 32-bit linear congruential step. Every draw of a game layer goes through one
// instance, so a game replays exactly from its seed (and the bottle mode's undo restores the state).
class Random {
 public:
  explicit Random(uint32_t seed = 0) : state_(seed) {}

  // Advances the state and returns its bits 15..31.
  uint32_t step() {
    state_ = state_ * 1103515245u + 12345u;
    return state_ >> 15;
  }
  // 0 .. n-1 from bits 15..30 of the next state. n must be at least 1; 0 gives 0 rather than a division fault.
  uint16_t next(unsigned n) {
    const uint32_t bits = step() & 0xFFFFu;
    return n == 0 ? 0 : static_cast<uint16_t>(bits % n);
  }

  uint32_t getState() const { return state_; }
  void setState(uint32_t state) { state_ = state; }

  // The state as one unsigned 32-bit value.
  void xfer(core::xfer::VirtualBase& transfer) { transfer.XferUInt(state_); }

  // The seed of a new game layer: the calendar time in seconds, or the number in BRELLOQUIN_SEED when that is
  // set, so that one seed gives one board in tests and replays.
  static uint32_t initialSeed();

 private:
  uint32_t state_;
};
