#pragma once

#include "analytics/clock.h"

#include <condition_variable>
#include <ctime>
#include <mutex>

namespace nettest {

// A clock the test advances: tick() moves the stopwatch and lets the update thread run exactly one period,
// returning once that period has been handled.
class ManualClock : public Tracker::Clock {
 public:
  explicit ManualClock(std::time_t calendar = 1765562706) : m_calendar(calendar) {}

  double stopwatchSeconds() override {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_seconds;
  }
  std::time_t calendarNow() override {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calendar;
  }
  bool waitTick(std::chrono::milliseconds) override {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_waiting = true;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return m_pending > 0 || m_interrupted; });
    m_waiting = false;
    if (m_interrupted) return false;
    --m_pending;
    return true;
  }
  void interrupt() override {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_interrupted = true;
    m_changed.notify_all();
  }

  // A pause takes no time of the test's: the stopwatch moves on by it at once.
  void pause(std::chrono::milliseconds duration) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_seconds += static_cast<double>(duration.count()) / 1000.0;
  }

  void tick(double seconds) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_waiting || m_interrupted; });
    m_seconds += seconds;
    ++m_pending;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return (m_pending == 0 && m_waiting) || m_interrupted; });
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  double m_seconds = 1000.0;
  std::time_t m_calendar;
  int m_pending = 0;
  bool m_waiting = false;
  bool m_interrupted = false;
};

}  // namespace nettest
