// Two copies of the game on one data folder: their appends to the queue file and their takes of it meet.
#include "analytics/queue_file.h"
#include "analytics/queue_take.h"
#include "os/file_lock.h"
#include "os/regular_file.h"
#include "os/write_all.h"
#include "tests/foundation/test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using Tracker::QueueAppend;
using TakenFiles = std::vector<std::shared_ptr<Tracker::TakenQueueFile>>;

// Where the first writer, an append, stops until the second writer has done what it came to do or waits for the
// lock the first holds: right after its open, at its first call for the lock (before the call), or at its write.
enum class StopAt { Open, Lock, Write };
// How the first writer's write goes once it goes on.
enum class FirstWrite { Whole, HalfThenDiskFull, DiskFull };
// What the second writer does.
enum class Second { Append, Take, TakeAndDeliver };

// Stands between the two writers through the os layer's test hooks: the first writer is the thread that marks
// itself so. Whatever a row does, its meeting point is where the widest window is without the queue file's lock.
class Meeting {
 public:
  Meeting(StopAt stopAt, FirstWrite firstWrite) {
    state_ = std::make_unique<State>();
    state_->stopAt = stopAt;
    state_->firstWrite = firstWrite;
    os::setOpenCallForTests(&open);
    os::setWriteCallForTests(&write);
    os::setLockCallForTests(&lock);
  }
  ~Meeting() {
    os::setOpenCallForTests(nullptr);
    os::setWriteCallForTests(nullptr);
    os::setLockCallForTests(nullptr);
    state_.reset();
  }
  Meeting(const Meeting&) = delete;
  Meeting& operator=(const Meeting&) = delete;

  static void markFirst() { isFirst_ = true; }
  // The first writer has reached its stop.
  bool waitForFirstStopped() { return waitFor([] { return state_->firstStopped; }); }
  void secondDone() { signal([] { state_->secondDone = true; }); }
  bool firstWaitedInVain() const { return state_->gaveUp; }

 private:
  struct State {
    StopAt stopAt = StopAt::Write;
    FirstWrite firstWrite = FirstWrite::Whole;
    std::mutex mutex;
    std::condition_variable changed;
    bool firstStopped = false, secondDone = false, secondWaits = false, gaveUp = false;
    int firstWrites = 0;
    int firstOpens = 0;
    int firstLocks = 0;
  };

  template <typename Predicate>
  static bool waitFor(Predicate ready) {
    std::unique_lock<std::mutex> lock(state_->mutex);
    return state_->changed.wait_for(lock, std::chrono::seconds(30), ready);
  }
  template <typename Change>
  static void signal(Change change) {
    const int error = errno;
    {
      std::lock_guard<std::mutex> lock(state_->mutex);
      change();
    }
    state_->changed.notify_all();
    errno = error;
  }
  // The first writer stops: until the second is done, or waits for a lock (which only the first can hold).
  static void stop() {
    signal([] { state_->firstStopped = true; });
    if (!waitFor([] { return state_->secondDone || state_->secondWaits; })) state_->gaveUp = true;
  }

  static int open(const char* path, int flags, mode_t mode) {
    const int fd = ::open(path, flags, mode);
    const int error = errno;
    if (isFirst_ && state_->stopAt == StopAt::Open && state_->firstOpens++ == 0) stop();
    errno = error;
    return fd;
  }
  static ssize_t write(int fd, const void* data, size_t count) {
    if (!isFirst_) return ::write(fd, data, count);
    const int number = state_->firstWrites++;
    if (number == 0 && state_->stopAt == StopAt::Write) stop();
    if (state_->firstWrite == FirstWrite::Whole) return ::write(fd, data, count);
    if (state_->firstWrite == FirstWrite::HalfThenDiskFull && number == 0) return ::write(fd, data, count / 2);
    errno = ENOSPC;
    return -1;
  }
  static int lock(int fd, int operation) {
    if (isFirst_ && state_->stopAt == StopAt::Lock && state_->firstLocks++ == 0) stop();
    const int result = ::flock(fd, operation);
    if (result != 0 && errno == EWOULDBLOCK && !isFirst_) signal([] { state_->secondWaits = true; });
    return result;
  }

  static inline std::unique_ptr<State> state_;
  static inline thread_local bool isFirst_ = false;
};

struct WritersCase {
  const char* what;
  StopAt stopAt;
  FirstWrite firstWrite;
  Second second;
};
void PrintTo(const WritersCase& c, std::ostream* os) { *os << c.what; }

class TwoWriters : public ::testing::TestWithParam<WritersCase> {
 protected:
  std::string queuePath() const { return m_folder / Tracker::kQueueFileName; }

  static QueueAppend append(const std::string& path, const std::string& text) {
    Tracker::QueueLockWait wait;
    return Tracker::appendQueueLine(path, [&text]() -> const std::string& { return text; }, wait);
  }

  // Every line taken is delivered: the taken files go.
  static void deliver(TakenFiles& taken) {
    for (const auto& file : taken) {
      for (std::size_t i = 0; i < file->Lines().size(); ++i) file->LetGo(i);
    }
    taken.clear();
  }

  // The lines of every queue file in the folder, the taken ones too.
  std::multiset<std::string> linesOnDisk() const {
    std::multiset<std::string> lines;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.path())) {
      for (const std::string& line : Tracker::parseQueueFile(test_support::readFile(entry.path()).value_or("")))
        lines.insert(line);
    }
    return lines;
  }

  test_support::TempDir m_folder;
};

TEST_P(TwoWriters, LoseNoLineAndDoubleNone) {
  const WritersCase& row = GetParam();
  const std::string path = queuePath();
  test_support::writeFile(path, "old\n");
  std::optional<QueueAppend> first, second;
  TakenFiles taken;
  std::multiset<std::string> sent;  // the lines a take read, as if its resend delivered them
  {
    Meeting meeting(row.stopAt, row.firstWrite);
    std::thread firstWriter([&] {
      Meeting::markFirst();
      first = append(path, "first");
    });
    EXPECT_TRUE(meeting.waitForFirstStopped());
    std::thread secondWriter([&] {
      if (row.second == Second::Append) {
        second = append(path, "second");
      } else {
        taken = Tracker::takeQueueFiles(path);
        for (const auto& file : taken) sent.insert(file->Lines().begin(), file->Lines().end());
        if (row.second == Second::TakeAndDeliver) deliver(taken);
      }
      meeting.secondDone();
    });
    secondWriter.join();
    firstWriter.join();
    EXPECT_FALSE(meeting.firstWaitedInVain());
  }
  deliver(taken);

  std::multiset<std::string> expected{"old"};
  if (row.second == Second::Append) {
    EXPECT_EQ(second, QueueAppend::Written);
    expected.insert("second");
  }
  const bool firstStored = row.firstWrite == FirstWrite::Whole;
  EXPECT_EQ(first, firstStored ? QueueAppend::Written : QueueAppend::Failed);
  if (firstStored) expected.insert("first");
  std::multiset<std::string> all = linesOnDisk();
  all.insert(sent.begin(), sent.end());
  EXPECT_EQ(all, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Meetings, TwoWriters,
    ::testing::Values(
        WritersCase{"an append meets one that fails after half its line", StopAt::Write, FirstWrite::HalfThenDiskFull,
                    Second::Append},
        WritersCase{"an append meets one that fails before it writes", StopAt::Write, FirstWrite::DiskFull,
                    Second::Append},
        WritersCase{"an append comes between another's open and its lock, which then fails after half its line",
                    StopAt::Lock, FirstWrite::HalfThenDiskFull, Second::Append},
        WritersCase{"a take meets an append about to write", StopAt::Write, FirstWrite::Whole, Second::Take},
        WritersCase{"a take moves the file away between an append's open and its lock", StopAt::Open,
                    FirstWrite::Whole, Second::Take},
        WritersCase{"a take moves and removes the file between an append's open and its lock", StopAt::Open,
                    FirstWrite::Whole, Second::TakeAndDeliver}));

}  // namespace
