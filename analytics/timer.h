#pragma once

#include <cstdint>
#include <vector>

namespace Tracker {

class CTimer;

// An object told when one of its timers fires.
class CTimerOwner {
 public:
  virtual ~CTimerOwner() = default;
  virtual void PlayTimer(CTimer* timer) = 0;
};

// One timer record, owned by the object that uses it. Time is kept as hours, minutes and seconds, and the
// target is met only when each part has reached its own target.
class CTimer {
 public:
  using Callback = void (*)(CTimerOwner* owner, CTimer* timer);

  // Arms (or re-arms) the record: stores the targets, clears the elapsed time and the fired flag.
  void Setup(CTimerOwner* owner, Callback callback, int targetMinutes, float targetSeconds, bool repeat);
  void Advance(float dt);

  bool fired() const { return m_fired; }
  float elapsedSeconds() const { return m_elapsedSeconds; }
  int elapsedMinutes() const { return m_elapsedMinutes; }
  int elapsedHours() const { return m_elapsedHours; }

  // The adapter every timer of the client uses: the owner's PlayTimer with the record.
  static void CallOwner(CTimerOwner* owner, CTimer* timer);

 private:
  CTimerOwner* m_owner = nullptr;
  Callback m_callback = nullptr;
  float m_targetSeconds = 0.0f;
  int8_t m_targetMinutes = 0;
  int32_t m_targetHours = 0;
  float m_elapsedSeconds = 0.0f;
  int8_t m_elapsedMinutes = 0;
  int32_t m_elapsedHours = 0;
  bool m_repeat = false;
  bool m_fired = false;
};

// Advances the active timers. Not locked: timers are added before the update thread starts and removed
// after it has been joined.
class CTimerManager {
 public:
  void Add(CTimer* timer) { m_additions.push_back(timer); }
  void Remove(CTimer* timer) { m_removals.push_back(timer); }
  void Update(float dt);
  std::size_t ActiveCount() const { return m_active.size(); }

 private:
  std::vector<CTimer*> m_removals;
  std::vector<CTimer*> m_additions;
  std::vector<CTimer*> m_active;
};

}  // namespace Tracker
