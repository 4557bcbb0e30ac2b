#pragma once

#include "analytics/clock.h"

#include <sys/types.h>

#include <chrono>
#include <limits>
#include <mutex>

namespace Tracker {

// Another copy of the game holds the queue file's lock for moments: one append, or a take until it has moved the
// file away. A store waits for it this long where nobody waits for the store (a request's own thread) ...
constexpr std::chrono::milliseconds kQueueLockPatience{2000};
// ... and this long where somebody may (the game's own threads), and all the stores made while quitting together.
constexpr std::chrono::milliseconds kQueueLockShortPatience{250};

// How one run's appends wait for the queue file's lock. An append waits up to its patience for a lock held by
// another open of the file at its name. A file still held there after that is held by something that does not
// let go (a copy stopped in the middle of an append, another program): the run's later appends try it once
// without waiting, until the name names another file or its lock is found free. Once hurried (the game quits),
// every append, one already waiting too, gives up by one deadline. Safe to use from any thread.
class QueueLockWait {
 public:
  // The clock measures the waits and pauses between tries; the system's when none is given. It outlives this.
  explicit QueueLockWait(Clock* clock = nullptr);
  QueueLockWait(const QueueLockWait&) = delete;
  QueueLockWait& operator=(const QueueLockWait&) = delete;

  // From now on every wait, those under way too, ends by patience from now.
  void Hurry(std::chrono::milliseconds patience);

  // For an append: when its wait for the lock ends, on the clock's stopwatch, given its own patience.
  double DeadlineFor(std::chrono::milliseconds patience);
  // Whether a wait that ends at deadline (DeadlineFor) is over.
  bool Over(double deadline);
  // Between two tries of the lock.
  void Pause();
  // Whether the file (st_dev, st_ino) was held at its name past an earlier append's patience and has not been seen
  // free or away from its name since.
  bool HeldBefore(dev_t device, ino_t inode);
  // An append gave up waiting for the file at its name.
  void StayedHeld(dev_t device, ino_t inode);
  // An append got the lock of the file at the name, or found another file there.
  void Free();

 private:
  SystemClock m_systemClock;
  Clock& m_clock;
  std::mutex m_mutex;
  double m_hurriedDeadline = std::numeric_limits<double>::infinity();
  bool m_held = false;
  dev_t m_heldDevice = 0;
  ino_t m_heldInode = 0;
};

}  // namespace Tracker
