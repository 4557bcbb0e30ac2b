#pragma once

#include <chrono>
#include <condition_variable>
#include <ctime>
#include <mutex>

namespace Tracker {

// The client's sense of time: the stopwatch of the update thread, the calendar time of "&date=" and the
// thread's periodic wait. Tests substitute a clock they advance by hand.
class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds of a monotonic stopwatch.
  virtual double stopwatchSeconds() = 0;
  // The current calendar time (UTC seconds).
  virtual std::time_t calendarNow() = 0;
  // Blocks for one period of the update thread. Returns false once interrupt() has been called.
  virtual bool waitTick(std::chrono::milliseconds period) = 0;
  // Ends every present and future waitTick at once.
  virtual void interrupt() = 0;
  // Lets the stopwatch run on for a moment (between two tries of something another process holds).
  virtual void pause(std::chrono::milliseconds duration) = 0;
};

class SystemClock : public Clock {
 public:
  double stopwatchSeconds() override;
  std::time_t calendarNow() override;
  bool waitTick(std::chrono::milliseconds period) override;
  void interrupt() override;
  void pause(std::chrono::milliseconds duration) override;

 private:
  std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_interrupted = false;
};

}  // namespace Tracker
