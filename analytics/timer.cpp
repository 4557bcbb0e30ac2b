/*
 * Advances timer records by real time steps and fires each one when its hours, minutes and seconds
 * have all reached their targets. CTimerManager applies queued additions before a pass and queued
 * removals after it, so Add or Remove called from inside a callback never changes the list being
 * walked.
 */
#include "analytics/timer.h"

#include <algorithm>
#include <cmath>

namespace Tracker {

void CTimer::Setup(CTimerOwner* owner, Callback callback, int targetMinutes, float targetSeconds, bool repeat) {
  m_owner = owner;
  m_callback = callback;
  m_targetMinutes = static_cast<int8_t>(targetMinutes);
  m_targetSeconds = targetSeconds;
  m_targetHours = 0;
  m_elapsedSeconds = 0.0f;
  m_elapsedMinutes = 0;
  m_elapsedHours = 0;
  m_repeat = repeat;
  m_fired = false;
}

void CTimer::Advance(float dt) {
  m_elapsedSeconds += dt;
  if (m_elapsedSeconds >= 60.0f) {
    // Folded in 32-bit arithmetic: one long step (a suspend) would overflow the 8-bit minutes.
    double m = std::trunc(static_cast<double>(m_elapsedSeconds) / 60.0);
    // Takes off whole minutes only. For example, 150 s gives m = 2, which leaves 30 s and adds 2
    // minutes.
    m_elapsedSeconds -= static_cast<float>(60.0 * m);
    int64_t minutes = static_cast<int64_t>(m_elapsedMinutes) + static_cast<int64_t>(m);
    if (minutes > 59) {
      int64_t hours = static_cast<int64_t>(m_elapsedHours) + minutes / 60;
      m_elapsedHours = static_cast<int32_t>(std::min<int64_t>(hours, INT32_MAX));
      minutes %= 60;
    }
    m_elapsedMinutes = static_cast<int8_t>(minutes);
  }
  // Each part is checked against its own target. With a target of 0 minutes and 30 s, an elapsed
  // time of 0:30 fires.
  if (m_fired || m_elapsedHours < m_targetHours || m_elapsedMinutes < m_targetMinutes ||
      m_elapsedSeconds < m_targetSeconds) {
    return;
  }
  if (m_callback) m_callback(m_owner, this);
  m_fired = true;
  // A repeating timer starts again from zero, so time past the target in the firing step does not
  // carry into the next period.
  if (m_repeat) {
    m_elapsedSeconds = 0.0f;
    m_elapsedMinutes = 0;
    m_elapsedHours = 0;
    m_fired = false;
  }
}

void CTimer::CallOwner(CTimerOwner* owner, CTimer* timer) {
  if (owner) owner->PlayTimer(timer);
}

void CTimerManager::Update(float dt) {
  m_active.insert(m_active.end(), m_additions.begin(), m_additions.end());
  m_additions.clear();
  for (std::size_t i = 0; i < m_active.size(); ++i) m_active[i]->Advance(dt);
  for (CTimer* timer : m_removals) {
    auto it = std::find(m_active.begin(), m_active.end(), timer);
    if (it != m_active.end()) m_active.erase(it);
  }
  m_removals.clear();
}

}  // namespace Tracker
