// The analytics client against a real HTTP server on loopback.
#include "analytics/curl_global.h"
#include "analytics/log.h"
#include "analytics/queue_file.h"
#include "analytics/request_manager.h"
#include "os/unique_fd.h"
#include "os/write_all.h"
#include "tests/net/analytics_fixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <future>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <thread>

namespace nettest {
namespace {

const std::string kDate = "2025-Dec-12%2018%3A05%3A06";  // the manual clock's calendar time, escaped

class AnalyticsClient : public AnalyticsTest {};

TEST_F(AnalyticsClient, ViewGoesToTheGameHostWithTheExactQuery) {
  LoopbackServer& s = server();
  Tracker::CTracker& c = core();
  c.Log().View();
  ASSERT_TRUE(idle());
  auto requests = s.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].host, "g0123456789abcdef.localhost:" + std::to_string(s.port()));
  EXPECT_EQ(requests[0].target, queryTarget("v/1"));
  EXPECT_FALSE(queueExists());
}

TEST_F(AnalyticsClient, CustomMetricsWaitForTheNextSentEvent) {
  LoopbackServer& s = server();
  Tracker::CTracker& c = core();
  c.Log().CustomMetric("menu_intro", "view");
  c.Log().CustomMetric("", "");
  c.Log().CustomMetric("play game", "click");
  EXPECT_EQ(s.requestCount(), 0u);
  c.Log().View();
  ASSERT_TRUE(idle());
  auto requests = s.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].target, queryTarget("c/menu_intro/view~c//~c/play%20game/click~v/1"));
}

TEST_F(AnalyticsClient, JoiningSplitsPastThreeHundredCharacters) {
  LoopbackServer& s = server();
  Tracker::CTracker& c = core();
  std::string a(200, 'a'), b(100, 'b'), d(5, 'd');
  c.Log().Queue(a, false, false);
  c.Log().Queue(b, false, false);  // 200 + 1 + 100 = 301 > 300: sent with b
  c.Log().Queue(d, true, false);
  ASSERT_TRUE(idle());
  std::multiset<std::string> targets;
  for (const auto& r : s.requests()) targets.insert(r.target);
  EXPECT_EQ(targets, (std::multiset<std::string>{queryTarget(a + "~" + b), queryTarget(d)}));
}

TEST_F(AnalyticsClient, SplitOnTheLastEventSendsNoEmptyQuery) {
  LoopbackServer& s = server();
  Tracker::CTracker& c = core();
  std::string a(300, 'a');
  c.Log().Queue(a, false, false);
  c.Log().Queue("v/1", true, false);
  ASSERT_TRUE(idle());
  auto requests = s.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].target, queryTarget(a + "~v/1"));
}

TEST_F(AnalyticsClient, ThreeFailuresThenOneDatedLineInTheQueue) {
  struct Case {
    const char* name;
    HttpReply reply;
  } cases[] = {
      {"500 empty", {500, "", HttpReply::Mode::Answer}},
      {"status 0", {200, R"({"Status":0,"ErrorCode":105})", HttpReply::Mode::Answer}},
      {"not json", {200, "<html>", HttpReply::Mode::Answer}},
      {"huge reply", {200, std::string(3 << 20, ' '), HttpReply::Mode::Answer}},
  };
  for (const Case& cs : cases) {
    std::filesystem::remove(queuePath());
    LoopbackServer& s = server([&](const HttpRequest&) { return cs.reply; });
    Tracker::CTracker& c = core();
    c.Log().View();
    ASSERT_TRUE(idle()) << cs.name;
    EXPECT_EQ(s.requestCount(), 3u) << cs.name;
    EXPECT_EQ(readQueue(), "v/1&date=" + kDate + "\n") << cs.name;
    m_core.reset();
  }
}

TEST_F(AnalyticsClient, SuccessOnTheSecondAttemptStoresNothing) {
  int calls = 0;
  std::mutex m;
  LoopbackServer& s = server([&](const HttpRequest&) {
    std::lock_guard<std::mutex> lock(m);
    return ++calls == 1 ? HttpReply{500, ""} : HttpReply{200, R"({"Status":1})"};
  });
  Tracker::CTracker& c = core();
  c.Log().View();
  ASSERT_TRUE(idle());
  EXPECT_EQ(s.requestCount(), 2u);
  EXPECT_FALSE(queueExists());
}

TEST_F(AnalyticsClient, ServerDownQueuesAndTheNextStartResends) {
  Tracker::CTracker& down = core(settingsFor(LoopbackServer::unusedPort()));
  down.Log().CustomMetric("menu_intro", "view");
  down.Log().View();
  ASSERT_TRUE(idle());
  std::string line = "c/menu_intro/view~v/1&date=" + kDate;
  EXPECT_EQ(readQueue(), line + "\n");
  m_core.reset();

  LoopbackServer& s = server();
  Tracker::CTracker& c = core();
  c.Log().ResendFailed();
  ASSERT_TRUE(idle());
  auto requests = s.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].target, queryTarget(line));
  EXPECT_FALSE(queueExists());
}

TEST_F(AnalyticsClient, ResentLineThatFailsAgainKeepsOneDate) {
  LoopbackServer& s = server([](const HttpRequest&) { return HttpReply{500, ""}; });
  writeQueue("v/1&date=" + kDate + "\n" + "garbage line with blanks\n" + "\n" + "t/y1&date=x\n" + "cut-off");
  Tracker::CTracker& c = core();
  c.Log().ResendFailed();
  ASSERT_TRUE(idle());
  EXPECT_EQ(s.requestCount(), 9u);  // three lines, three attempts each
  std::string stored = readQueue();
  EXPECT_NE(stored.find("v/1&date=" + kDate + "\n"), std::string::npos);
  EXPECT_NE(stored.find("t/y1&date=x\n"), std::string::npos);
  EXPECT_EQ(stored.find("garbage"), std::string::npos);
  EXPECT_EQ(stored.find("cut-off"), std::string::npos);
  EXPECT_EQ(stored.size(), ("v/1&date=" + kDate + "\n" + "t/y1&date=x\n" + "\n").size());
}

TEST_F(AnalyticsClient, EmptyQueueLineIsAnEmptyQuery) {
  LoopbackServer& s = server();
  writeQueue("\n");
  Tracker::CTracker& c = core();
  c.Log().ResendFailed();
  ASSERT_TRUE(idle());
  auto requests = s.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].target, queryTarget(""));
}

TEST_F(AnalyticsClient, FullQueueFileTakesNoMore) {
  Tracker::Settings settings = settingsFor(LoopbackServer::unusedPort());
  std::string almost(Tracker::kQueueFileFullBytes - 1, 'x');
  {
    Tracker::CTracker& c = core(settings);
    c.CheckConnection();  // the start-up resend has run; the file written now stays
    writeQueue(almost);
    c.Log().Queue(std::string(500, 'y'), true, true);  // 51,199 bytes: one more line of any length
    ASSERT_TRUE(idle());
    EXPECT_EQ(readQueue().size(), almost.size() + 501);
    c.Log().Queue("z", true, true);  // now full
    ASSERT_TRUE(idle());
    EXPECT_EQ(readQueue().size(), almost.size() + 501);
  }
}

TEST_F(AnalyticsClient, HugeOrGarbageQueueFileIsReadBounded) {
  LoopbackServer& s = server();
  std::string content;
  content.reserve(10 << 20);
  std::string line(1999, 'q');
  while (content.size() < (10u << 20)) content += line + "\n";
  writeQueue(content);
  Tracker::CTracker& c = core();
  c.Log().ResendFailed();
  ASSERT_TRUE(idle());
  EXPECT_FALSE(queueExists());
  // Only what a file written by the client can hold is read back.
  EXPECT_LE(s.requestCount(), Tracker::kMaxQueueReadBytes / 2000 + 1);
  EXPECT_GE(s.requestCount(), 20u);

  writeQueue(std::string(10 << 20, 'g'));  // one endless line
  c.Log().ResendFailed();
  ASSERT_TRUE(idle());
  EXPECT_FALSE(queueExists());
}

TEST_F(AnalyticsClient, AtMostEightRequestsRunAndTheRestWaitInOrder) {
  LoopbackServer& s = server([](const HttpRequest&) { return HttpReply{200, "", HttpReply::Mode::Hold}; });
  Tracker::CTracker& c = core();
  for (int i = 1; i <= 9; ++i) c.Log().Queue("e" + std::to_string(i), true, false);
  ASSERT_TRUE(s.waitForRequests(8));
  EXPECT_EQ(c.Requests().RunningCount(), 8u);
  EXPECT_EQ(c.Requests().WaitingCount(), 1u);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(s.requestCount(), 8u);
  s.release();
  ASSERT_TRUE(idle());
  auto requests = s.requests();
  ASSERT_EQ(requests.size(), 9u);
  EXPECT_EQ(requests.back().target, queryTarget("e9"));
  EXPECT_FALSE(queueExists());
}

// Waits for work that may block in opening a FIFO. When it has not returned after a few seconds, it is
// unblocked by opening the other end of the FIFOs (peerFlags) until it returns, so a failing test still ends.
// A writing peer closes at once (the reader then sees the end); a reading one stays open until the work has
// returned (the writer must not write into a pipe without a reader). True when the work returned by itself.
bool returnedByItself(std::future<void>& work, const std::vector<std::string>& fifos, int peerFlags) {
  if (work.wait_for(std::chrono::seconds(5)) == std::future_status::ready) return true;
  std::vector<int> readers;
  while (work.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
    for (const std::string& fifo : fifos) {
      const int fd = ::open(fifo.c_str(), peerFlags | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0) continue;
      if (peerFlags == O_RDONLY) readers.push_back(fd);
      else ::close(fd);
    }
  }
  for (int fd : readers) ::close(fd);
  return false;
}

// Opening a FIFO waits for a peer: one put in the queue file's place must stall neither the resend at start
// (on the main thread) nor a store on a request thread (whose end the program's exit waits for).
TEST_F(AnalyticsClient, FifoInPlaceOfTheQueueFileStallsNothing) {
  Tracker::CTracker& c = core(settingsFor(LoopbackServer::unusedPort()));
  ASSERT_EQ(::mkfifo(queuePath().c_str(), 0600), 0);
  std::future<void> resend = std::async(std::launch::async, [&] { c.Log().ResendFailed(); });
  EXPECT_TRUE(returnedByItself(resend, {queuePath(), queuePath() + ".resend"}, O_WRONLY)) << "resend at start";

  ::unlink(queuePath().c_str());
  ASSERT_EQ(::mkfifo(queuePath().c_str(), 0600), 0);
  std::future<void> store = std::async(std::launch::async, [&] {
    c.Log().View();  // nobody answers: three attempts, then the store
    c.Requests().WaitIdle(std::chrono::seconds(30));
  });
  EXPECT_TRUE(returnedByItself(store, {queuePath()}, O_RDONLY)) << "store on a request thread";
  struct stat info {};
  ASSERT_EQ(::lstat(queuePath().c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "not replaced by a regular file";
}

// Folders in the way of the queue file's take at start: at its own name (moved aside by the take) or at the name
// it is taken to (the take goes to the next free name), so the queue is sent.
struct BlockedTakeCase {
  const char* what;
  std::vector<std::string> folders;  // suffixes of the queue file's name
};
void PrintTo(const BlockedTakeCase& c, std::ostream* os) { *os << c.what; }

class BlockedQueueTake : public AnalyticsTest, public ::testing::WithParamInterface<BlockedTakeCase> {
 protected:
  // The contents of the marker files found anywhere in the folder.
  std::multiset<std::string> markers() const {
    std::multiset<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_folder.path()))
      if (entry.path().filename() == "marker") found.insert(*test_support::readFile(entry.path()));
    return found;
  }
};

TEST_P(BlockedQueueTake, QueuedLinesAreSentAtTheNextStart) {
  std::multiset<std::string> made;
  for (const std::string& suffix : GetParam().folders) {
    std::filesystem::create_directory(queuePath() + suffix);
    test_support::writeFile(queuePath() + suffix + "/marker", "folder" + suffix);
    made.insert("folder" + suffix);
  }
  {
    Tracker::CTracker& down = core(settingsFor(LoopbackServer::unusedPort()));
    down.Log().View();  // its first connection check takes the queue; the view is stored
    ASSERT_TRUE(idle());
    ASSERT_EQ(readQueue(), "v/1&date=" + kDate + "\n");
    m_core.reset();
  }
  for (int start = 0; start < 2; ++start) {
    LoopbackServer& s = server();
    Tracker::CTracker& c = core();
    c.Log().ResendFailed();
    ASSERT_TRUE(idle());
    const auto requests = s.requests();
    const std::vector<std::string> expected =
        start == 0 ? std::vector<std::string>{queryTarget("v/1&date=" + kDate)} : std::vector<std::string>{};
    std::vector<std::string> targets;
    for (const HttpRequest& request : requests) targets.push_back(request.target);
    EXPECT_EQ(targets, expected) << "start " << start;
    EXPECT_FALSE(queueExists());
    m_core.reset();
  }
  EXPECT_EQ(markers(), made) << "what was in the way is kept";
}

INSTANTIATE_TEST_SUITE_P(
    Folders, BlockedQueueTake,
    ::testing::Values(BlockedTakeCase{"a folder at the queue file's name", {""}},
                      BlockedTakeCase{"a folder where the queue is taken to", {".resend"}},
                      BlockedTakeCase{"both", {"", ".resend"}}));

// A queue file that cannot be read is kept whole rather than dropped or sent in part.
TEST_F(AnalyticsClient, QueueFileWhoseReadFailsIsKeptAside) {
  LoopbackServer& s = server();
  std::string lines;
  for (int i = 0; i < 20; ++i) lines += "e" + std::to_string(i) + "&date=" + kDate + "\n";
  writeQueue(lines);
  Tracker::CTracker& c = core();
  {
    test_support::ScopedReadFailure failure(100, EIO);
    c.Log().ResendFailed();
  }
  ASSERT_TRUE(idle());
  EXPECT_EQ(s.requestCount(), 0u);
  EXPECT_FALSE(queueExists());
  EXPECT_EQ(test_support::readFile(queuePath() + ".resend.unreadable"), lines);
}

// Stored lines, one a query: prefix + number, dated as the client dates them.
std::vector<std::string> storedLines(const std::string& prefix, int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) lines.push_back(prefix + std::to_string(i) + "&date=" + kDate);
  return lines;
}
std::string fileOf(const std::vector<std::string>& lines) {
  std::string content;
  for (const std::string& line : lines) content += line + "\n";
  return content;
}

// What a run left at a name the queue is taken to for its resend. A run that ended without its clean shutdown
// left the lines it had not delivered there: they are sent before the next take. A running copy of the game
// still sends those of a file it holds, which is left to it.
struct LeftoverCase {
  const char* what;
  const char* suffix;  // after the queue file's name
  bool heldByARunningCopy;
};
void PrintTo(const LeftoverCase& c, std::ostream* os) { *os << c.what; }

class TakenFileAtStart : public AnalyticsTest, public ::testing::WithParamInterface<LeftoverCase> {
 protected:
  // The names in the folder that start with the queue file's.
  std::set<std::string> queueNames() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.path())) {
      const std::string name = entry.path().filename();
      if (name.rfind(Tracker::kQueueFileName, 0) == 0) names.insert(name);
    }
    return names;
  }
};

TEST_P(TakenFileAtStart, IsSentBeforeTheNextTakeUnlessARunningCopyHoldsIt) {
  const LeftoverCase& leftover = GetParam();
  LoopbackServer& s = server();
  const std::vector<std::string> left = storedLines("left", 50), queued = storedLines("queued", 5);
  const std::string leftName = std::string(Tracker::kQueueFileName) + leftover.suffix;
  test_support::writeFile(m_folder / leftName, fileOf(left));
  writeQueue(fileOf(queued));
  os::UniqueFd holder;
  if (leftover.heldByARunningCopy) {
    holder = os::UniqueFd(::open((m_folder / leftName).c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_EQ(::flock(holder.get(), LOCK_EX | LOCK_NB), 0);
  }
  Tracker::CTracker& c = core();
  c.Log().ResendFailed();
  ASSERT_TRUE(idle());

  std::set<std::string> expected(queued.begin(), queued.end());
  if (!leftover.heldByARunningCopy) expected.insert(left.begin(), left.end());
  EXPECT_EQ(deliveredQueries(s), expected);
  EXPECT_EQ(s.requestCount(), expected.size()) << "each line once";
  if (leftover.heldByARunningCopy) {
    EXPECT_EQ(queueNames(), std::set<std::string>{leftName});
    EXPECT_EQ(test_support::readFile(m_folder / leftName), fileOf(left));
  } else {
    EXPECT_TRUE(queueNames().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Leftovers, TakenFileAtStart,
    ::testing::Values(LeftoverCase{"left by a run that was killed", ".resend", false},
                      LeftoverCase{"left at a later name by a run that was killed", ".resend-2", false},
                      LeftoverCase{"held by a running copy", ".resend", true}));

// An open that fails for a regular file (out of descriptors, no permission) leaves its lines where they are,
// for the next start.
struct OpenFailureCase {
  const char* suffix;  // of the file that holds the lines, after the queue file's name
  int error;
};
void PrintTo(const OpenFailureCase& c, std::ostream* os) {
  *os << Tracker::kQueueFileName << c.suffix << " " << std::strerror(c.error);
}

class FailingOpen : public AnalyticsTest, public ::testing::WithParamInterface<OpenFailureCase> {};

TEST_P(FailingOpen, KeepsTheQueueForTheNextStart) {
  const std::vector<std::string> lines = storedLines("e", 50);
  const std::string path = queuePath() + GetParam().suffix;
  test_support::writeFile(path, fileOf(lines));
  LoopbackServer& s = server();
  {
    Tracker::CTracker& c = core();
    test_support::ScopedOpenFailure failure(GetParam().error);
    c.Log().ResendFailed();
    ASSERT_TRUE(idle());
    EXPECT_EQ(s.requestCount(), 0u);
    m_core.reset();
  }
  Tracker::CTracker& next = core();
  next.Log().ResendFailed();
  ASSERT_TRUE(idle());
  EXPECT_EQ(deliveredQueries(s), std::set<std::string>(lines.begin(), lines.end()));
  EXPECT_FALSE(std::filesystem::exists(path));
}

INSTANTIATE_TEST_SUITE_P(Errors, FailingOpen,
                         ::testing::Values(OpenFailureCase{"", EMFILE}, OpenFailureCase{"", ENFILE},
                                           OpenFailureCase{"", EACCES}, OpenFailureCase{".resend", EMFILE}));

// For the scope, opens of one path through os::openRegularFile fail with error; other paths open as usual. Only
// the opens of the path numbered first to last (from 1, in the order made) fail, when those are given, as when
// other work holds every descriptor for a while.
class ScopedOpenFailureOf {
 public:
  ScopedOpenFailureOf(const std::string& path, int error, int first = 1, int last = INT_MAX) {
    path_ = path;
    error_ = error;
    first_ = first;
    last_ = last;
    count_ = 0;
    os::setOpenCallForTests(&open);
  }
  ~ScopedOpenFailureOf() { os::setOpenCallForTests(nullptr); }
  ScopedOpenFailureOf(const ScopedOpenFailureOf&) = delete;
  ScopedOpenFailureOf& operator=(const ScopedOpenFailureOf&) = delete;

 private:
  static int open(const char* path, int flags, mode_t mode) {
    if (path_ != path) return ::open(path, flags, mode);
    const int number = ++count_;
    if (number < first_ || number > last_) return ::open(path, flags, mode);
    errno = error_;
    return -1;
  }
  static inline std::string path_;
  static inline int error_ = 0, first_ = 0, last_ = 0;
  static inline std::atomic<int> count_{0};
};

// For the scope, the writes through os::writeAll that need room on the disk (that add to a file), numbered first to
// last (from 1, in the order made), fail with ENOSPC, as on a disk that is full for a while. A write over bytes
// that are there needs no room and goes through, unless overwritesFail.
class ScopedFullDiskBetween {
 public:
  ScopedFullDiskBetween(int first, int last, bool overwritesFail = false) {
    first_ = first;
    last_ = last;
    overwritesFail_ = overwritesFail;
    count_ = 0;
    os::setWriteCallForTests(&write);
  }
  ~ScopedFullDiskBetween() { os::setWriteCallForTests(nullptr); }
  ScopedFullDiskBetween(const ScopedFullDiskBetween&) = delete;
  ScopedFullDiskBetween& operator=(const ScopedFullDiskBetween&) = delete;

 private:
  static bool needsRoom(int fd, size_t count) {
    struct stat info {};
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    return (::fcntl(fd, F_GETFL) & O_APPEND) != 0 || ::fstat(fd, &info) != 0 || at < 0 ||
           at + static_cast<off_t>(count) > info.st_size;
  }
  static ssize_t write(int fd, const void* data, size_t count) {
    if (!needsRoom(fd, count)) {
      if (!overwritesFail_) return ::write(fd, data, count);
      errno = EIO;
      return -1;
    }
    const int number = ++count_;
    if (number < first_ || number > last_) return ::write(fd, data, count);
    errno = ENOSPC;
    return -1;
  }
  static inline int first_ = 0, last_ = 0;
  static inline bool overwritesFail_ = false;
  static inline std::atomic<int> count_{0};
};

// The lines of every queue file in the folder, the taken ones too, and what they hold together in bytes.
std::multiset<std::string> queuedLines(const std::filesystem::path& folder, std::uintmax_t* bytes = nullptr) {
  std::multiset<std::string> lines;
  if (bytes) *bytes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().rfind(Tracker::kQueueFileName, 0) != 0) continue;
    const std::string content = test_support::readFile(entry.path()).value_or("");
    if (bytes) *bytes += content.size();
    for (const std::string& line : Tracker::parseQueueFile(content)) lines.insert(line);
  }
  return lines;
}

// Lines taken from a file left by an earlier run that cannot be stored again stay in the file they came from for
// the next start, and only they: those stored again or delivered are not queued twice. Where the lines let go can
// be neither marked in the file nor left out of a new one, the file stays whole, and the lines stored again come
// twice rather than not at all.
struct StoreFailureCase {
  const char* what;
  int openError;          // of the queue file, 0: opens
  int fullFrom, fullTo;   // the numbers of the writes that find the disk full (from 1), 0: none
  bool overwritesFail;    // no byte of a file can be written over
  bool silentService;     // else the service refuses connections
  bool keptWhole;         // the taken file stays as it was
};
void PrintTo(const StoreFailureCase& c, std::ostream* os) { *os << c.what; }

class FailingStore : public AnalyticsTest, public ::testing::WithParamInterface<StoreFailureCase> {};

TEST_P(FailingStore, KeepsWhatIsStillOwedForTheNextStart) {
  const StoreFailureCase& failure = GetParam();
  const std::vector<std::string> lines = storedLines("e", 50);
  test_support::writeFile(queuePath() + ".resend", fileOf(lines));
  {
    std::optional<ScopedOpenFailureOf> openFails;
    if (failure.openError) openFails.emplace(queuePath(), failure.openError);
    std::optional<ScopedFullDiskBetween> diskFull;
    if (failure.fullFrom || failure.overwritesFail) diskFull.emplace(failure.fullFrom, failure.fullTo, failure.overwritesFail);
    if (failure.silentService) {
      LoopbackServer& silent = server([](const HttpRequest&) { return HttpReply{200, "", HttpReply::Mode::Silent}; });
      Tracker::Settings settings = settingsFor(silent.port());
      settings.timeoutMs = 60000;
      Tracker::CTracker& c = core(settings);
      c.Log().ResendFailed();
      ASSERT_TRUE(silent.waitForRequests(8));
    } else {
      Tracker::CTracker& c = core(settingsFor(LoopbackServer::unusedPort()));
      c.Log().ResendFailed();
      ASSERT_TRUE(idle());
    }
    m_core.reset();  // the game ends: what is still being sent is stored
  }
  const std::multiset<std::string> each(lines.begin(), lines.end());
  if (failure.keptWhole) {
    EXPECT_EQ(test_support::readFile(queuePath() + ".resend"), fileOf(lines));
  } else {
    EXPECT_EQ(queuedLines(m_folder.path()), each) << "each line queued once";
  }

  LoopbackServer& s = server();
  Tracker::CTracker& next = core();
  next.Log().ResendFailed();
  ASSERT_TRUE(idle());
  const std::set<std::string> delivered = deliveredQueries(s);
  int lost = 0;
  for (const std::string& line : lines) lost += delivered.count(line) == 0;
  EXPECT_EQ(lost, 0) << "of " << lines.size() << " lines";
  EXPECT_EQ(delivered.size(), lines.size()) << "only the lines taken are sent";
  if (!failure.keptWhole) {
    EXPECT_EQ(s.requestCount(), lines.size()) << "each once";
  }
  EXPECT_FALSE(std::filesystem::exists(queuePath() + ".resend"));
  EXPECT_FALSE(queueExists());
}

INSTANTIATE_TEST_SUITE_P(
    StoreFailures, FailingStore,
    ::testing::Values(
        StoreFailureCase{"opening the queue file fails: out of descriptors", EMFILE, 0, 0, false, false, false},
        StoreFailureCase{"opening the queue file fails: no permission", EACCES, 0, 0, false, false, false},
        StoreFailureCase{"writing the queue file fails: disk full", 0, 1, INT_MAX, false, false, false},
        StoreFailureCase{"the disk is full for some of the lines only", 0, 11, 40, false, false, false},
        StoreFailureCase{"the disk is full from the 11th line on, for a smaller taken file too", 0, 11, INT_MAX,
                         false, false, false},
        StoreFailureCase{"the disk is full from the 11th line on, and no byte can be written over", 0, 11, INT_MAX,
                         true, false, true},
        StoreFailureCase{"the service never answers, the game ends", EMFILE, 0, 0, false, true, false}));

// Another program holds the queue file's lock and does not let go (a copy of the game stopped in the middle of an
// append, or a program that locks it): the stores that meet it wait for it once, briefly where the game waits for
// them, and never one after the other. What they could not store stays where it was: a taken file's lines in that
// file. Times are the client's clock, on which a wait for the lock passes at once.
enum class Meets { LinesFailing, GameQuitting, OfflineStart };
struct HeldQueueCase {
  const char* what;
  Meets meets;
  int takenLines;      // waiting in a file taken by an earlier run
  double withinSeconds;
};
void PrintTo(const HeldQueueCase& c, std::ostream* os) { *os << c.what; }

class HeldQueueFile : public AnalyticsTest, public ::testing::WithParamInterface<HeldQueueCase> {};

TEST_P(HeldQueueFile, IsWaitedForOnceNotLineAfterLine) {
  const HeldQueueCase& row = GetParam();
  const std::vector<std::string> lines = storedLines("e", row.takenLines);
  if (!lines.empty()) test_support::writeFile(queuePath() + ".resend", fileOf(lines));
  os::UniqueFd holder(::open(queuePath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  ASSERT_EQ(::flock(holder.get(), LOCK_EX | LOCK_NB), 0);

  double waited = 0;
  if (row.meets == Meets::OfflineStart) {
    struct Offline : Tracker::CConnectionInfoBase {
      void Startup() override {}
      int Status() override { return 0; }
    };
    m_core = std::make_unique<Tracker::CTracker>(settingsFor(LoopbackServer::unusedPort()), std::make_unique<Offline>());
    const double before = m_clock->stopwatchSeconds();
    m_core->Log().View();
    waited = m_clock->stopwatchSeconds() - before;
    m_core.reset();
  } else if (row.meets == Meets::LinesFailing) {
    Tracker::CTracker& c = core(settingsFor(LoopbackServer::unusedPort()));
    const double before = m_clock->stopwatchSeconds();
    c.Log().ResendFailed();
    ASSERT_TRUE(idle());
    waited = m_clock->stopwatchSeconds() - before;
    m_core.reset();
  } else {
    LoopbackServer& s = server([](const HttpRequest&) { return HttpReply{200, "", HttpReply::Mode::Hold}; });
    Tracker::CTracker& c = core();
    c.Log().ResendFailed();
    ASSERT_TRUE(s.waitForRequests(std::min<std::size_t>(lines.size(), Tracker::CRequestManager::kMaxRunning)));
    const double before = m_clock->stopwatchSeconds();
    m_core.reset();
    waited = m_clock->stopwatchSeconds() - before;
  }
  EXPECT_LT(waited, row.withinSeconds);
  if (!lines.empty()) {
    EXPECT_EQ(test_support::readFile(queuePath() + ".resend"), fileOf(lines)) << "none lost";
  }
  EXPECT_EQ(test_support::readFile(queuePath()), "");
}

INSTANTIATE_TEST_SUITE_P(
    Held, HeldQueueFile,
    ::testing::Values(HeldQueueCase{"fifty lines fail to be sent again: all their stores wait as long as one",
                                    Meets::LinesFailing, 50, 3.0},
                      HeldQueueCase{"the game quits while eight lines are on their way", Meets::GameQuitting, 8, 1.0},
                      HeldQueueCase{"the game quits while fifty lines are on their way or waiting",
                                    Meets::GameQuitting, 50, 1.0},
                      HeldQueueCase{"a start without a connection stores its view", Meets::OfflineStart, 0, 1.0}));

// Start after start, storing fails for some of the lines taken: the queue holds each line once, so it does not
// grow, and newer lines still find room under the size limit. A clean start then delivers every line once.
TEST_F(AnalyticsClient, StoringThatFailsInPartStartAfterStartQueuesEachLineOnce) {
  const std::vector<std::string> lines = storedLines("e", 50);
  writeQueue(fileOf(lines));
  const std::multiset<std::string> each(lines.begin(), lines.end());
  const std::uintmax_t firstBytes = fileOf(lines).size();
  for (int start = 1; start <= 8; ++start) {
    {
      // The take opens the queue file first; 20 of the 50 stores after it find no descriptor free.
      ScopedOpenFailureOf noDescriptor(queuePath(), EMFILE, 12, 31);
      Tracker::CTracker& c = core(settingsFor(LoopbackServer::unusedPort()));
      c.Log().ResendFailed();
      ASSERT_TRUE(idle());
      m_core.reset();
    }
    std::uintmax_t bytes = 0;
    EXPECT_EQ(queuedLines(m_folder.path(), &bytes), each) << "start " << start;
    EXPECT_LE(bytes, 2 * firstBytes) << "start " << start;
  }
  std::vector<std::string> newer;
  {
    Tracker::CTracker& c = core(settingsFor(LoopbackServer::unusedPort()));
    for (int i = 0; i < 20; ++i) {
      newer.push_back("n" + std::to_string(i));
      c.Log().Queue(newer.back(), true, false);
    }
    ASSERT_TRUE(idle());
    m_core.reset();
  }
  LoopbackServer& s = server();
  Tracker::CTracker& c = core();
  c.Log().ResendFailed();
  ASSERT_TRUE(idle());
  std::set<std::string> expected(lines.begin(), lines.end());
  for (const std::string& line : newer) expected.insert(line + "&date=" + kDate);
  EXPECT_EQ(deliveredQueries(s), expected);
  EXPECT_EQ(s.requestCount(), expected.size()) << "each once";
  EXPECT_TRUE(queuedLines(m_folder.path()).empty());
}

// Lines that meet a full queue file are dropped, as its size limit intends: the taken file they came from goes.
TEST_F(AnalyticsClient, LinesDroppedAtTheSizeLimitLetTheirTakenFileGo) {
  const std::vector<std::string> lines = storedLines("e", 5);
  test_support::writeFile(queuePath() + ".resend", fileOf(lines));
  LoopbackServer& s = server([](const HttpRequest&) { return HttpReply{500, "", HttpReply::Mode::Hold}; });
  Tracker::CTracker& c = core();
  c.Log().ResendFailed();
  ASSERT_TRUE(s.waitForRequests(lines.size()));
  // The queue file fills up while the lines are on their way.
  const std::string full(Tracker::kQueueFileFullBytes, 'x');
  writeQueue(full);
  s.release();
  ASSERT_TRUE(idle());
  m_core.reset();
  EXPECT_FALSE(std::filesystem::exists(queuePath() + ".resend"));
  EXPECT_EQ(readQueue(), full);
}

// A thread start that fails (the system's thread limit) is a failed attempt: retried, then stored. The start
// of a waiting request fails on the thread of the request that just finished, whose completion then sends
// again from that same thread.
TEST_F(AnalyticsClient, FailedThreadStartsLoseNoQuery) {
  LoopbackServer& s = server([](const HttpRequest&) { return HttpReply{200, "", HttpReply::Mode::Hold}; });
  Tracker::CTracker& c = core();
  auto live = std::make_shared<std::atomic<int>>(0);
  auto refused = std::make_shared<std::atomic<int>>(0);
  c.Requests().SetThreadStarter([live, refused](std::function<void()> body) {
    // Like a system whose limit is eight threads: a finishing thread counts until it has ended.
    if (live->load() >= 8) {
      ++*refused;
      throw std::system_error(EAGAIN, std::generic_category());
    }
    ++*live;
    return std::thread([live, body = std::move(body)] {
      body();
      --*live;
    });
  });
  std::set<std::string> events;
  for (int i = 1; i <= 12; ++i) {
    events.insert("e" + std::to_string(i));
    c.Log().Queue("e" + std::to_string(i), true, false);
  }
  ASSERT_TRUE(s.waitForRequests(8));
  s.release();
  ASSERT_TRUE(idle());

  const std::set<std::string> delivered = deliveredQueries(s);
  std::set<std::string> stored;
  std::istringstream queue(readQueue());
  for (std::string line; std::getline(queue, line);) stored.insert(line.substr(0, line.find("&date=")));
  std::set<std::string> accounted = delivered;
  accounted.insert(stored.begin(), stored.end());
  EXPECT_EQ(accounted, events);
  EXPECT_GT(refused->load(), 0);
}

// A count that threads raise and others wait on; a wait gives up after ten seconds, so a schedule that never
// comes about fails the test instead of hanging it.
class Tally {
 public:
  void add() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      ++m_count;
    }
    m_changed.notify_all();
  }
  bool reaches(int count) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_count >= count; });
  }
  int count() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_count;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  int m_count = 0;
};

// Two request threads finish, each meets a waiting request whose thread cannot be made, and both failure
// completions send again while both finished threads are still listed: neither may wait for the other.
TEST(RequestManager, TwoFinishingThreadsThatSendAgainWaitForNoOtherRequestThread) {
  NoProxy noProxy;
  Tracker::initCurlGlobal();
  const std::string url = "http://localhost:" + std::to_string(LoopbackServer::unusedPort()) + "/";
  Tally finishing, heldRest, bothFailed, resent;  // outlive the manager, which joins the threads that use them
  auto manager = std::make_unique<Tracker::CRequestManager>();
  auto starts = std::make_shared<std::atomic<int>>(0);
  manager->SetThreadStarter([starts](std::function<void()> body) {
    // The first finisher's start of the 1st waiting request fails and that of the 2nd runs (the 8 are full
    // again); the second finisher's start of the 3rd fails.
    const int start = ++*starts;
    if (start == 9 || start == 11) throw std::system_error(EAGAIN, std::generic_category());
    return std::thread(std::move(body));
  });
  auto waitFor = [](Tally& gate) { return [&gate](const std::shared_ptr<CTrackerResponse>&) { gate.reaches(1); }; };
  auto sendAgain = [&](const std::shared_ptr<CTrackerResponse>&) {
    bothFailed.add();
    if (!bothFailed.reaches(2)) return;  // both finished threads are now in the finished list
    manager->AddRequest(url, false, [&](const std::shared_ptr<CTrackerResponse>&) { resent.add(); });
  };

  for (int i = 0; i < 2; ++i) manager->AddRequest(url, false, waitFor(finishing));
  for (int i = 0; i < 6; ++i) manager->AddRequest(url, false, waitFor(heldRest));
  manager->AddRequest(url, false, sendAgain);
  manager->AddRequest(url, false, waitFor(heldRest));
  manager->AddRequest(url, false, sendAgain);
  ASSERT_EQ(manager->RunningCount(), 8u);
  ASSERT_EQ(manager->WaitingCount(), 3u);

  finishing.add();
  EXPECT_TRUE(bothFailed.reaches(2));
  heldRest.add();
  EXPECT_TRUE(manager->WaitIdle(std::chrono::seconds(10)));
  EXPECT_EQ(resent.count(), 2);
  EXPECT_EQ(starts->load(), 13);
}

TEST_F(AnalyticsClient, SilentServerBlocksNothingAndShutdownKeepsTheQuery) {
  LoopbackServer& s = server([](const HttpRequest&) { return HttpReply{200, "", HttpReply::Mode::Silent}; });
  Tracker::Settings settings = settingsFor(s.port());
  settings.timeoutMs = 60000;
  Tracker::CTracker& c = core(settings);
  c.Log().View();  // returns while the request hangs
  ASSERT_TRUE(s.waitForRequests(1));
  EXPECT_EQ(c.Requests().RunningCount(), 1u);
  m_core.reset();  // aborts the transfer, joins the thread, stores the query
  EXPECT_EQ(readQueue(), "v/1&date=" + kDate + "\n");
}

TEST_F(AnalyticsClient, SilentServerTimesOutIntoTheQueue) {
  LoopbackServer& s = server([](const HttpRequest&) { return HttpReply{200, "", HttpReply::Mode::Silent}; });
  Tracker::Settings settings = settingsFor(s.port());
  settings.timeoutMs = 300;
  Tracker::CTracker& c = core(settings);
  c.Log().View();
  ASSERT_TRUE(idle());
  EXPECT_EQ(s.requestCount(), 3u);
  EXPECT_EQ(readQueue(), "v/1&date=" + kDate + "\n");
}

TEST_F(AnalyticsClient, PlayTimePingsAfterAMinuteThenEveryThirtySeconds) {
  LoopbackServer& s = server();
  Tracker::CTracker& c = core();
  for (int i = 0; i < 5; ++i) m_clock->tick(10.0);
  EXPECT_EQ(c.Log().PingCount(), 0);
  m_clock->tick(10.0);
  ASSERT_TRUE(idle());
  ASSERT_EQ(s.requestCount(), 1u);
  EXPECT_EQ(s.requests()[0].target, queryTarget("t/y1"));
  m_clock->tick(10.0);
  m_clock->tick(10.0);
  EXPECT_EQ(c.Log().PingCount(), 1);
  m_clock->tick(10.0);
  ASSERT_TRUE(idle());
  ASSERT_EQ(s.requestCount(), 2u);
  EXPECT_EQ(s.requests()[1].target, queryTarget("t/n2"));
}

TEST_F(AnalyticsClient, NotConnectedStoresAtOnce) {
  struct Offline : Tracker::CConnectionInfoBase {
    void Startup() override {}
    int Status() override { return 0; }
  };
  LoopbackServer& s = server();
  m_core = std::make_unique<Tracker::CTracker>(settingsFor(s.port()), std::make_unique<Offline>());
  m_core->Log().View();
  EXPECT_EQ(readQueue(), "v/1&date=" + kDate + "\n");
  m_core->Log().ResendFailed();  // not connected: the file stays
  EXPECT_TRUE(queueExists());
  EXPECT_EQ(s.requestCount(), 0u);
}

TEST_F(AnalyticsClient, CrashReportIsAMultipartPost) {
  LoopbackServer& s = server([](const HttpRequest&) { return HttpReply{200, "not json"}; });
  core();
  Tracker::CLog::SendError("signal = SIGSEGV\nline two\n");
  auto requests = s.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].target,
            std::string("/tracker/e.aspx?swfid=123456&url=") + kSource + "&debug=y");
  EXPECT_EQ(requests[0].host, "g0123456789abcdef.localhost:" + std::to_string(s.port()));
  EXPECT_EQ(requests[0].contentType.rfind("multipart/form-data", 0), 0u);
  EXPECT_NE(requests[0].body.find("name=\"stacktrace\"\r\n\r\nsignal = SIGSEGV\nline two\n\r\n"), std::string::npos);
  m_core.reset();
  Tracker::CLog::SendError("no core: nothing is sent");
  EXPECT_EQ(s.requestCount(), 1u);
}

TEST_F(AnalyticsClient, RejectsMalformedIdentity) {
  Tracker::Settings settings = settingsFor(1);
  settings.guid = "0123456789ABCDEF";
  EXPECT_THROW(Tracker::CTracker{settings}, std::invalid_argument);
  settings = settingsFor(1);
  settings.domain = "evil.org/x?";
  EXPECT_THROW(Tracker::CTracker{settings}, std::invalid_argument);
  EXPECT_EQ(Tracker::CTracker::Instance(), nullptr);
}

TEST_F(AnalyticsClient, OneCoreAtATime) {
  Tracker::CTracker& first = core(settingsFor(1));
  EXPECT_THROW(Tracker::CTracker{settingsFor(1)}, std::logic_error);
  EXPECT_EQ(Tracker::CTracker::Instance(), &first);
}

}  // namespace
}  // namespace nettest
