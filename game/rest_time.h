#pragma once
// How long a game layer's per-frame update may rest (see CCScheduler::setUpdateRest) while nothing on its board
// moves: until the first of the countdowns that still matter runs out, or until woken when none does.

#include <algorithm>

#include "framework/director/CCScheduler.h"

class RestTime {
 public:
  // A countdown that acts once it drops below zero; one that already has no longer counts.
  void wakeAfter(float countdown) {
    // Just past its end, so that the waking update finds it run out.
    if (countdown >= 0) seconds_ = std::min(seconds_, countdown + kMargin);
  }
  float seconds() const { return seconds_; }

 private:
  static constexpr float kMargin = 0.001f;
  float seconds_ = cocos2d::CCScheduler::kRestUntilWoken;
};
