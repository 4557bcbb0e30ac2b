// A queue file taken for a resend is let go of line by line, then left to the next start with the lines still
// owed. Whatever stops that part way, a run that ends at any write or a write that fails half done, the next start
// reads only whole lines that were queued, and each line still owed.
#include "analytics/queue_file.h"
#include "analytics/queue_take.h"
#include "os/write_all.h"
#include "tests/foundation/test_support.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// How the run meets its write number `at` (counted from 1, over every write of the os layer).
enum class Stop {
  EndBefore,     // the process ends before the write
  EndAfter,      // the process ends right after it
  HalfThenEnd,   // half of it is written, then the process ends
  HalfThenFail,  // half of it is written, then the disk is full: the write fails
};
const char* nameOf(Stop stop) {
  switch (stop) {
    case Stop::EndBefore: return "ends before";
    case Stop::EndAfter: return "ends after";
    case Stop::HalfThenEnd: return "ends half way through";
    case Stop::HalfThenFail: return "fails half way through";
  }
  return "?";
}

// The exit codes of the run.
constexpr int kFinished = 0;         // it never came to the write numbered `at`
constexpr int kStoppedThere = 10;    // it ended at that write, or met its failure and went on to the end
constexpr int kNothingTaken = 20;

// Counts the writes of the run and stops it at one of them. Only ever set in the child process.
struct Stopper {
  static inline int at = 0, count = 0;
  static inline Stop stop = Stop::EndBefore;
  static inline bool reached = false, failNext = false;

  static ssize_t write(int fd, const void* data, size_t size) {
    if (failNext) {
      errno = ENOSPC;
      return -1;
    }
    if (++count != at) return ::write(fd, data, size);
    reached = true;
    const size_t half = size / 2;
    switch (stop) {
      case Stop::EndBefore: _exit(kStoppedThere);
      case Stop::EndAfter:
        (void)::write(fd, data, size);
        _exit(kStoppedThere);
      case Stop::HalfThenEnd:
        if (half > 0) (void)::write(fd, data, half);
        _exit(kStoppedThere);
      case Stop::HalfThenFail:
        failNext = true;
        if (half > 0) return ::write(fd, data, half);
        errno = ENOSPC;
        return -1;
    }
    return -1;
  }
};

struct TakenFileCase {
  const char* what;
  std::vector<std::string> lines;  // of the file, those a read skips too
  std::vector<bool> owed;          // by line read; the others are let go, in file order
};
void PrintTo(const TakenFileCase& c, std::ostream* os) { *os << c.what; }

std::string fileOf(const std::vector<std::string>& lines) {
  std::string content;
  for (const std::string& line : lines) content += line + "\n";
  return content;
}

class TakenFileLetGoPartWay : public ::testing::TestWithParam<TakenFileCase> {
 protected:
  std::string queuePath() const { return m_folder / Tracker::kQueueFileName; }

  void resetFolder() {
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.path())) std::filesystem::remove(entry);
    test_support::writeFile(queuePath(), fileOf(GetParam().lines));
  }

  // In a process of its own: takes the queue file, lets go of every line not owed, and lets go of the file.
  int run(int at, Stop stop) {
    const pid_t child = ::fork();
    if (child == 0) {
      Stopper::at = at;
      Stopper::stop = stop;
      os::setWriteCallForTests(&Stopper::write);
      {
        auto taken = Tracker::takeQueueFiles(queuePath());
        if (taken.size() != 1 || taken[0]->Lines().size() != GetParam().owed.size()) _exit(kNothingTaken);
        for (std::size_t i = 0; i < GetParam().owed.size(); ++i) {
          if (!GetParam().owed[i]) taken[0]->LetGo(i);
        }
      }
      _exit(Stopper::reached ? kStoppedThere : kFinished);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }

  // The lines the next start reads, with how often each comes.
  std::map<std::string, int> nextRead() {
    std::map<std::string, int> read;
    for (const auto& file : Tracker::takeQueueFiles(queuePath())) {
      for (const std::string& line : file->Lines()) ++read[line];
    }
    return read;
  }

  test_support::TempDir m_folder;
};

TEST_P(TakenFileLetGoPartWay, LeavesOnlyWholeQueuedLinesAndEveryOwedOne) {
  const TakenFileCase& file = GetParam();
  const std::vector<std::string> read = Tracker::parseQueueFile(fileOf(file.lines));
  ASSERT_EQ(read.size(), file.owed.size());
  const std::set<std::string> queued(read.begin(), read.end());
  std::multiset<std::string> owed, leftByARunUndisturbed;
  for (std::size_t i = 0; i < read.size(); ++i) {
    if (file.owed[i]) owed.insert(read[i]);
    // An empty line let go has no byte to mark: it stays, and is sent again.
    if (file.owed[i] || read[i].empty()) leftByARunUndisturbed.insert(read[i]);
  }
  for (Stop stop : {Stop::EndBefore, Stop::EndAfter, Stop::HalfThenEnd, Stop::HalfThenFail}) {
    for (int at = 1;; ++at) {
      ASSERT_LT(at, 1000) << "the run never finishes";
      resetFolder();
      const int result = run(at, stop);
      ASSERT_TRUE(result == kFinished || result == kStoppedThere) << "exit " << result;
      const std::string where = std::string("the run ") + (result == kFinished ? "finished" : nameOf(stop)) +
                                " write " + std::to_string(at);
      const std::map<std::string, int> next = nextRead();
      for (const auto& [line, count] : next) {
        EXPECT_TRUE(queued.count(line)) << where << ": a line that was never queued: \"" << line.substr(0, 60) << '"';
      }
      for (const std::string& line : owed) {
        EXPECT_TRUE(next.count(line)) << where << ": an owed line is lost: " << line.substr(0, 60);
      }
      if (result == kFinished) {
        std::multiset<std::string> left;
        for (const auto& [line, count] : next) {
          for (int copy = 0; copy < count; ++copy) left.insert(line);
        }
        EXPECT_EQ(left, leftByARunUndisturbed) << "a run undisturbed leaves the owed lines, each once";
        break;
      }
      if (HasFailure()) return;
    }
  }
}

std::vector<bool> everyOther(std::size_t count) {
  std::vector<bool> owed;
  for (std::size_t i = 0; i < count; ++i) owed.push_back(i % 2 == 1);
  return owed;
}

// Lines as long as a resend takes, filling the file to just past the size at which the queue takes no more.
std::vector<std::string> longLines() {
  std::vector<std::string> lines;
  for (int i = 0; lines.size() * (Tracker::kMaxResendLineBytes + 1) < Tracker::kQueueFileFullBytes; ++i) {
    const std::string head = "c/long" + std::to_string(i) + "/";
    lines.push_back(head + std::string(Tracker::kMaxResendLineBytes - head.size() - 1 - (i % 7), 'a' + i % 26) + "z");
  }
  return lines;
}

// A line of exactly length characters.
std::string lineOf(const std::string& head, std::size_t length) { return head + std::string(length - head.size(), 'x'); }

// Each owed line follows a marked one a byte or two longer or shorter, so the rooms that open before the owed
// lines fit them exactly, or leave a few bytes over, or are too small.
const std::vector<std::string> kLinesOfNearlyOneLength = {
    lineOf("c/a/", 9),  lineOf("c/b/", 9),  lineOf("c/c/", 9), lineOf("c/d/", 8),  lineOf("c/e/", 10),
    lineOf("c/f/", 8),  lineOf("c/g/", 11), lineOf("c/h/", 8), lineOf("c/i/", 5),  lineOf("c/j/", 6)};

// Lines that a read skips (a blank or a control byte in them) among the marked ones, before the owed ones.
const std::vector<std::string> kSkippedLinesBetween = {
    "v/1 x", "c/k/view", "a\tb", "c/l/click~c/m/view", "c/n/view", "\x01\x02\x03\x04\x05\x06\x07",
    "c/o/view", "c/p/click", "t/y1 t/y2", "c/q/view"};

// An empty line is read as a line to send too, but has no byte of its own to mark.
const std::vector<std::string> kEmptyLines = {"c/r/view", "", "c/s/view", "c/t/click", "", "", "c/u/view"};

const std::vector<std::string> kUnevenLines = {
    "v/1&date=2025-Dec-12%2018%3A05%3A06",
    "q",
    "/level/won~c/level/lost&date=2025-Dec-12%2018%3A05%3A06",
    "t/y1",
    "c/main/view~c/options/click~c/sound/click&date=2025-Dec-12%2018%3A05%3A06",
    "t/n2&date=2025-Dec-12%2018%3A05%3A06",
    "000%3A00%3A00",
    "c/puzzle/view",
    "v/2&date=2025-Dec-13%2000%3A00%3A00",
    "t/n3",
};

INSTANTIATE_TEST_SUITE_P(
    Files, TakenFileLetGoPartWay,
    ::testing::Values(
        TakenFileCase{"lines of uneven length, every other one owed", kUnevenLines, everyOther(kUnevenLines.size())},
        TakenFileCase{"lines of uneven length, only the last one owed", kUnevenLines,
                      {false, false, false, false, false, false, false, false, false, true}},
        TakenFileCase{"long lines up to the size limit, every other one owed", longLines(),
                      everyOther(longLines().size())},
        TakenFileCase{"lines of nearly one length, every other one owed", kLinesOfNearlyOneLength, everyOther(10)},
        TakenFileCase{"lines that are never read among the marked ones", kSkippedLinesBetween,
                      {false, true, false, true, false, true}},
        TakenFileCase{"empty lines, owed and let go", kEmptyLines, {false, true, false, true, false, true, true}}));

}  // namespace
