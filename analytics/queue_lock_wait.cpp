/*
 * Keeps one run's shared state for waits on the queue file's lock: a hurried deadline that caps
 * every wait, and the one file last given up on. Deadlines are seconds on the clock's stopwatch,
 * and Over compares now with the earlier of an append's own deadline and the hurried one, so a
 * later Hurry also ends waits already under way.
 */
#include "analytics/queue_lock_wait.h"

#include <algorithm>

namespace Tracker {

namespace {

constexpr std::chrono::milliseconds kRetryPause{1};

double seconds(std::chrono::milliseconds duration) { return static_cast<double>(duration.count()) / 1000.0; }

}  // namespace

// With no clock the reference binds to m_systemClock, which is declared before m_clock and so is
// built first.
QueueLockWait::QueueLockWait(Clock* clock) : m_clock(clock ? *clock : m_systemClock) {}

void QueueLockWait::Hurry(std::chrono::milliseconds patience) {
  const double deadline = m_clock.stopwatchSeconds() + seconds(patience);
  std::lock_guard<std::mutex> lock(m_mutex);
  m_hurriedDeadline = std::min(m_hurriedDeadline, deadline);
}

double QueueLockWait::DeadlineFor(std::chrono::milliseconds patience) {
  return m_clock.stopwatchSeconds() + seconds(patience);
}

bool QueueLockWait::Over(double deadline) {
  const double now = m_clock.stopwatchSeconds();
  std::lock_guard<std::mutex> lock(m_mutex);
  return now >= std::min(deadline, m_hurriedDeadline);
}

void QueueLockWait::Pause() { m_clock.pause(kRetryPause); }

bool QueueLockWait::HeldBefore(dev_t device, ino_t inode) {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_held && m_heldDevice == device && m_heldInode == inode;
}

void QueueLockWait::StayedHeld(dev_t device, ino_t inode) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_held = true;
  m_heldDevice = device;
  m_heldInode = inode;
}

void QueueLockWait::Free() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_held = false;
}

}  // namespace Tracker
