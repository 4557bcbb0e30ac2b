#include "analytics/clock.h"

#include <thread>

namespace Tracker {

double SystemClock::stopwatchSeconds() {
  // steady_clock, not clock(): on Linux clock() counts CPU time, and an idle game would never ping.
  auto since = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count()) / 1000.0;
}

std::time_t SystemClock::calendarNow() { return std::time(nullptr); }

bool SystemClock::waitTick(std::chrono::milliseconds period) {
  std::unique_lock<std::mutex> lock(m_mutex);
  m_wake.wait_for(lock, period, [this] { return m_interrupted; });
  return !m_interrupted;
}

void SystemClock::interrupt() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_interrupted = true;
  }
  m_wake.notify_all();
}

void SystemClock::pause(std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }

}  // namespace Tracker
