// Starts crash_child in the ways it can die and checks what reaches a loopback analytics service: exactly one crash
// report per crash, naming the faulting function and its source file, and a child that dies of its own signal. A run
// that is asked to quit, or killed, while it resends its queue keeps every queued line for the next start.

#include "tests/net/loopback_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using nettest::HttpReply;
using nettest::HttpRequest;
using nettest::LoopbackServer;

constexpr const char* kCrashPage = "/tracker/e.aspx?swfid=";
constexpr const char* kReportEnd = "\n\ngame infromation: \n ";

// The contents of one field of a multipart/form-data body, or "" when there is none.
std::string formField(const HttpRequest& request, const std::string& name) {
  const size_t at = request.contentType.find("boundary=");
  if (at == std::string::npos)
    return {};
  const std::string boundary = "--" + request.contentType.substr(at + 9);
  const std::string disposition = "name=\"" + name + "\"";
  const std::string& body = request.body;
  for (size_t part = body.find(boundary); part != std::string::npos;) {
    const size_t next = body.find(boundary, part + boundary.size());
    const size_t headerEnd = body.find("\r\n\r\n", part);
    if (next == std::string::npos || headerEnd == std::string::npos)
      break;
    if (headerEnd < next && body.substr(part, headerEnd - part).find(disposition) != std::string::npos)
      return body.substr(headerEnd + 4, next - 2 - (headerEnd + 4));  // the part ends with CRLF
    part = next;
  }
  return {};
}

std::vector<HttpRequest> crashReports(LoopbackServer& service) {
  std::vector<HttpRequest> reports;
  for (const HttpRequest& request : service.requests())
    if (request.target.rfind(kCrashPage, 0) == 0)
      reports.push_back(request);
  return reports;
}

struct TempFolder {
  std::filesystem::path path;
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "crash_test_XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

// Variables the child gets from the test rather than from the test's own environment.
bool overridden(const char* entry) {
  for (const char* prefix : {"BRELLOQUIN_", "ASAN_OPTIONS=", "XDG_DATA_HOME=", "http_proxy=", "HTTP_PROXY=",
                             "all_proxy=", "ALL_PROXY="})
    if (std::strncmp(entry, prefix, std::strlen(prefix)) == 0)
      return true;
  return false;
}

// One run of crash_child with the analytics service pointed at a loopback port. Runs given the same home share
// their data folder, as the game's starts do.
class Child {
public:
  Child(const std::vector<std::string>& arguments, int servicePort,
        std::shared_ptr<TempFolder> home = std::make_shared<TempFolder>())
      : m_data(std::move(home)) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry)
      if (!overridden(*entry))
        environment.emplace_back(*entry);
    environment.push_back("BRELLOQUIN_ANALYTICS_DOMAIN=localhost:" + std::to_string(servicePort));
    environment.push_back("XDG_DATA_HOME=" + m_data->path.string());
    // The sanitizer runtime must leave the crash signals to the handler under test, and must not put its own small
    // alternate signal stack in place of the handler's.
    const char* asan = std::getenv("ASAN_OPTIONS");
    environment.push_back(std::string("ASAN_OPTIONS=") + (asan != nullptr ? asan : "") +
                          ":use_sigaltstack=0:handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0"
                          ":allow_user_segv_handler=1:detect_leaks=0");
    std::vector<std::string> argv = {CRASH_CHILD_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());

    std::vector<char*> argp, envp;
    for (std::string& a : argv)
      argp.push_back(a.data());
    argp.push_back(nullptr);
    for (std::string& e : environment)
      envp.push_back(e.data());
    envp.push_back(nullptr);

    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
      throw std::runtime_error("pipe failed");
    m_started = Clock::now();
    m_pid = fork();
    if (m_pid == 0) {
      const rlimit noCore{0, 0};
      setrlimit(RLIMIT_CORE, &noCore);
      // Start as from a terminal, even when the test itself runs with these signals ignored (background jobs).
      ::signal(SIGINT, SIG_DFL);
      ::signal(SIGTERM, SIG_DFL);
      ::signal(SIGHUP, SIG_DFL);
      dup2(out[1], STDOUT_FILENO);
      execve(argp[0], argp.data(), envp.data());
      _exit(127);
    }
    close(out[1]);
    m_stdout = out[0];
    m_pidfd = static_cast<int>(syscall(SYS_pidfd_open, m_pid, 0));
  }

  ~Child() {
    if (!m_status) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
    }
    close(m_stdout);
    if (m_pidfd >= 0)
      close(m_pidfd);
  }

  // Waits for a line ("ready", "ending") on the child's output.
  bool waitForLine(const std::string& line, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (m_output.find(line + "\n") == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      pollfd p{m_stdout, POLLIN, 0};
      if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0)
        return false;
      char chunk[256];
      const ssize_t n = read(m_stdout, chunk, sizeof chunk);
      if (n <= 0)
        return false;
      m_output.append(chunk, static_cast<size_t>(n));
    }
    return true;
  }

  void signal(int signalNumber) { kill(m_pid, signalNumber); }

  // The wait status once the child has ended within `limit`; nothing when it is still running then.
  std::optional<int> waitEnd(std::chrono::milliseconds limit) {
    pollfd p{m_pidfd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(limit.count())) <= 0)
      return std::nullopt;
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_status = status;
    m_lifetime = Clock::now() - m_started;
    return m_status;
  }

  Clock::duration lifetime() const { return m_lifetime; }

private:
  std::shared_ptr<TempFolder> m_data;
  pid_t m_pid = -1;
  int m_pidfd = -1;
  int m_stdout = -1;
  std::string m_output;
  Clock::time_point m_started;
  Clock::duration m_lifetime{};
  std::optional<int> m_status;
};

constexpr std::chrono::seconds kDeathLimit{20};

::testing::AssertionResult diedOf(const std::optional<int>& status, int signalNumber) {
  if (!status)
    return ::testing::AssertionFailure() << "the child did not end in time";
  if (!WIFSIGNALED(*status))
    return ::testing::AssertionFailure() << "the child exited with " << WEXITSTATUS(*status);
  if (WTERMSIG(*status) != signalNumber)
    return ::testing::AssertionFailure() << "the child died of signal " << WTERMSIG(*status);
  return ::testing::AssertionSuccess();
}

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

struct CrashCase {
  const char* mode;
  int signalNumber;
  const char* signalLine;
  const char* function;  // a frame of the report names it
};

void PrintTo(const CrashCase& c, std::ostream* out) {
  *out << c.mode;
}

class CrashReport : public ::testing::TestWithParam<CrashCase> {};

TEST_P(CrashReport, OneReportThenDeathBySignal) {
  const CrashCase& c = GetParam();
  LoopbackServer service;
  Child child({c.mode}, service.port());
  ASSERT_TRUE(diedOf(child.waitEnd(kDeathLimit), c.signalNumber));

  const auto reports = crashReports(service);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].method, "POST");
  EXPECT_NE(reports[0].target.find("&debug=y"), std::string::npos) << reports[0].target;
  EXPECT_EQ(reports[0].host.rfind("g", 0), 0u) << reports[0].host;
  const std::string report = formField(reports[0], "stacktrace");
  EXPECT_EQ(report.rfind(std::string("signal = ") + c.signalLine + "\n", 0), 0u) << report;
  EXPECT_NE(report.find("system = Linux \n"), std::string::npos) << report;
  EXPECT_NE(report.find(c.function), std::string::npos) << report;
  EXPECT_NE(report.find("crash_child.cpp ("), std::string::npos) << report;
  EXPECT_TRUE(endsWith(report, kReportEnd)) << report;
  // Only base names leave the machine: no folder of the build or the sources.
  EXPECT_EQ(report.find(BRELLOQUIN_SOURCE_DIR), std::string::npos) << report;
  EXPECT_EQ(report.find(BRELLOQUIN_BINARY_DIR), std::string::npos) << report;
}

INSTANTIATE_TEST_SUITE_P(
    Signals, CrashReport,
    ::testing::Values(CrashCase{"null", SIGSEGV, "SIGSEGV", "crashByNullPointer"},
                      CrashCase{"abort", SIGABRT, "SIGABRT", "crashByAbort"},
                      CrashCase{"overflow", SIGSEGV, "SIGSEGV", "crashByStackOverflow"},
                      CrashCase{"bus", SIGBUS, "SIGBUS", "crashByBusError"},
                      CrashCase{"fpe", SIGFPE, "SIGFPE", "crashByDivision"},
                      CrashCase{"ill", SIGILL, "SIGILL", "crashByIllegalInstruction"},
                      CrashCase{"threads", SIGSEGV, "SIGSEGV", "crashByNullPointer"},
                      CrashCase{"request-overflow", SIGSEGV, "SIGSEGV", "crashByStackOverflow"}),
    [](const ::testing::TestParamInfo<CrashCase>& info) {
      std::string name = info.param.mode;
      std::replace(name.begin(), name.end(), '-', '_');
      return name;
    });

TEST(CrashReportService, DownStillLetsTheProcessDie) {
  Child child({"null"}, LoopbackServer::unusedPort());
  EXPECT_TRUE(diedOf(child.waitEnd(kDeathLimit), SIGSEGV));
}

TEST(CrashReportService, NeverAnsweringEndsAtTheTimeLimit) {
  LoopbackServer service([](const HttpRequest&) {
    HttpReply silent;
    silent.mode = HttpReply::Mode::Silent;
    return silent;
  });
  Child child({"null", "1"}, service.port());
  ASSERT_TRUE(diedOf(child.waitEnd(kDeathLimit), SIGSEGV));
  EXPECT_LT(child.lifetime(), std::chrono::seconds(10));
  EXPECT_EQ(crashReports(service).size(), 1u);
}

TEST(ClientTeardown, ExitWithoutShutdownEndsPromptly) {
  LoopbackServer service;
  Child child({"exit"}, service.port());
  const std::optional<int> status = child.waitEnd(kDeathLimit);
  ASSERT_TRUE(status.has_value()) << "the process hung in its exit";
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0);
}

// The game's data folder under a run's home, and the name of its offline queue there.
constexpr const char* kDataFolder = "ostrevale-brelloquin_free";
constexpr const char* kQueueFile = "pFailedLogs.txt";

// Puts count stored queries into the queue file under home, as an earlier run leaves them; returns them.
std::vector<std::string> storeQueuedLines(const TempFolder& home, int count) {
  const std::filesystem::path folder = home.path / kDataFolder;
  std::filesystem::create_directories(folder);
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
  std::vector<std::string> lines;
  std::ofstream queue(folder / kQueueFile, std::ios::binary);
  for (int i = 0; i < count; ++i) {
    lines.push_back("e" + std::to_string(i) + "&date=2025-Dec-12%2018%3A05%3A06");
    queue << lines.back() << '\n';
  }
  return lines;
}

// The lines of the queue file and of every file it was taken to for a resend, by file name.
std::map<std::string, std::multiset<std::string>> queueFiles(const TempFolder& home) {
  std::map<std::string, std::multiset<std::string>> files;
  for (const auto& entry : std::filesystem::directory_iterator(home.path / kDataFolder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(kQueueFile, 0) != 0)
      continue;
    std::ifstream in(entry.path(), std::ios::binary);
    auto& lines = files[name];
    for (std::string line; std::getline(in, line);)
      lines.insert(line);
  }
  return files;
}

// The query texts (the "q" values) that reached the service.
std::multiset<std::string> deliveredQueries(LoopbackServer& service) {
  std::multiset<std::string> queries;
  for (const HttpRequest& request : service.requests()) {
    const size_t at = request.target.find("&q=");
    if (at != std::string::npos)
      queries.insert(request.target.substr(at + 3));
  }
  return queries;
}

HttpReply heldReply(const HttpRequest&) {
  HttpReply held;
  held.mode = HttpReply::Mode::Hold;
  return held;
}

struct QuitCase {
  const char* mode;
  int signalNumber;
  bool endsCleanly;  // exit status 0 rather than death by the signal
  bool again = false;  // the signal comes once more while the game ends, as a closing terminal's hangup does
};

void PrintTo(const QuitCase& c, std::ostream* out) {
  *out << c.mode << " " << c.signalNumber << (c.again ? " twice" : "");
}

class QuitSignal : public ::testing::TestWithParam<QuitCase> {};

// The signal comes while the run resends what an earlier one stored and the service answers nothing yet. A clean
// end puts every line it has not delivered back into the queue file; a death by the signal leaves them on disk.
TEST_P(QuitSignal, EndsWithoutReportAndKeepsTheLinesBeingResent) {
  const QuitCase& c = GetParam();
  LoopbackServer service(heldReply);
  auto home = std::make_shared<TempFolder>();
  const std::vector<std::string> lines = storeQueuedLines(*home, 20);
  Child child({c.mode}, service.port(), home);
  ASSERT_TRUE(child.waitForLine("ready", kDeathLimit));
  ASSERT_TRUE(service.waitForRequests(8));
  child.signal(c.signalNumber);
  if (c.again) {
    ASSERT_TRUE(child.waitForLine("ending", kDeathLimit));
    child.signal(c.signalNumber);
  }
  const std::optional<int> status = child.waitEnd(kDeathLimit);
  ASSERT_TRUE(status.has_value());
  if (c.endsCleanly) {
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
  } else {
    EXPECT_TRUE(diedOf(status, c.signalNumber));
  }
  EXPECT_TRUE(crashReports(service).empty());

  const auto files = queueFiles(*home);
  std::multiset<std::string> kept;
  for (const auto& [name, fileLines] : files)
    kept.insert(fileLines.begin(), fileLines.end());
  size_t lost = 0, twice = 0;
  for (const std::string& line : lines) {
    lost += kept.count(line) == 0 ? 1 : 0;
    twice += kept.count(line) > 1 ? 1 : 0;
  }
  EXPECT_EQ(lost, 0u) << "of " << lines.size();
  if (c.endsCleanly) {
    EXPECT_EQ(twice, 0u) << "of " << lines.size();
    ASSERT_EQ(files.size(), 1u) << "nothing is left taken";
    EXPECT_EQ(files.begin()->first, kQueueFile);
  }
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignal,
                         ::testing::Values(QuitCase{"quit", SIGINT, true}, QuitCase{"quit", SIGTERM, true},
                                           QuitCase{"quit", SIGHUP, true}, QuitCase{"quit", SIGHUP, true, true},
                                           QuitCase{"idle", SIGINT, false}, QuitCase{"idle", SIGTERM, false},
                                           QuitCase{"idle", SIGHUP, false}),
                         [](const ::testing::TestParamInfo<QuitCase>& info) {
                           return std::string(info.param.mode) + "_" + std::to_string(info.param.signalNumber) +
                                  (info.param.again ? "_twice" : "");
                         });

// A run killed while it resends the queue to a slow service: the next start delivers every line to a fast one
// (a line may arrive twice, none is missing).
TEST(ResendCutShort, TheNextStartDeliversEveryLine) {
  auto home = std::make_shared<TempFolder>();
  const std::vector<std::string> lines = storeQueuedLines(*home, 300);
  {
    LoopbackServer slow(heldReply);
    Child killed({"quit"}, slow.port(), home);
    ASSERT_TRUE(killed.waitForLine("ready", kDeathLimit));
    ASSERT_TRUE(slow.waitForRequests(8));
    killed.signal(SIGKILL);
    ASSERT_TRUE(diedOf(killed.waitEnd(kDeathLimit), SIGKILL));
  }
  LoopbackServer fast;
  Child next({"quit"}, fast.port(), home);
  ASSERT_TRUE(next.waitForLine("ready", kDeathLimit));
  EXPECT_TRUE(fast.waitForRequests(lines.size() + 1, std::chrono::seconds(30)));  // and the view
  next.signal(SIGTERM);
  ASSERT_TRUE(next.waitEnd(kDeathLimit).has_value());
  const std::multiset<std::string> delivered = deliveredQueries(fast);
  size_t missing = 0;
  for (const std::string& line : lines)
    missing += delivered.count(line) == 0 ? 1 : 0;
  EXPECT_EQ(missing, 0u) << "of " << lines.size();
}

}  // namespace
