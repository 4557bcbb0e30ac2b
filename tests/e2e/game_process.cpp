#include "tests/e2e/game_process.h"

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sstream>
#include <thread>

#include "tests/e2e/window_close_request.h"

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

// A tool that waits for something that never comes (a grab, a window that went away) must not hang the test.
const std::string kTool = "timeout 20 ";

// A loopback port nobody listens on: the game's web requests fail at once instead of leaving the machine.
int unusedLoopbackPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 9;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  ::close(fd);
  return port;
}

// Shots whose mean difference stays below this show the same picture.
constexpr double kSamePicture = 0.05;

// Strips of the main menu's buttons whose mean difference stays below this show the same button (their labels
// aside). The measured difference is about 10 between the main menu's buttons, over 60 where the intro stands.
constexpr double kAlikeButtons = 25;

// The main menu's stacked buttons, from Classic down to Options.
constexpr float kMainButtonRows[] = {600, 532, 464, 396, 328, 260, 192};

// The strip of a main menu button between the top of its label and its upper edge.
DesignBand aboveLabel(float row) { return {row + 13, row + 25}; }

// A wait that ran out fails the running test with what it waited for (benchmarks run no test and only get the
// last shot).
void failRunningTest(const std::string& what) {
  if (::testing::UnitTest::GetInstance()->current_test_info() != nullptr) ADD_FAILURE() << what;
}

// One line of /proc/PID/status ("ShdPnd", ...) without its name; empty when missing.
std::string procStatusValue(pid_t pid, const std::string& name) {
  std::istringstream lines(test_support::readFile("/proc/" + std::to_string(pid) + "/status").value_or(""));
  std::string line;
  while (std::getline(lines, line))
    if (line.rfind(name + ":", 0) == 0) return line.substr(name.size() + 1);
  return "";
}

// The processor time the process used so far, in clock ticks; -1 when it is gone.
long long processorTicks(pid_t pid) {
  const std::string stat = test_support::readFile("/proc/" + std::to_string(pid) + "/stat").value_or("");
  const std::size_t afterName = stat.rfind(')');
  if (afterName == std::string::npos) return -1;
  std::istringstream fields(stat.substr(afterName + 2));
  std::string field;
  long long utime = 0, stime = 0;
  // After the name: state is field 3 of the line, utime 14 and stime 15.
  for (int number = 3; number <= 15 && fields >> field; ++number) {
    if (number == 14) utime = std::atoll(field.c_str());
    if (number == 15) stime = std::atoll(field.c_str());
  }
  return utime + stime;
}

// Two clicks of the left button where the pointer is, close enough for any double-click window.
const std::string kDoubleClick = " click --repeat 2 --delay 150 1";

std::string trim(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

}  // namespace

std::string run(const std::string& command, int* status) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) {
    if (status) *status = -1;
    return out;
  }
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  const int result = ::pclose(pipe);
  if (status) *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  return out;
}

// Runs an X tool whose failure is never expected; the test's X server now and then refuses a connection, so
// a failed run is repeated a few times.
std::string runTool(const std::string& command) {
  std::string out;
  for (int attempt = 0; attempt < 5; ++attempt) {
    int status = 0;
    out = run(command, &status);
    if (status == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return out;
}

std::size_t Screenshot::distinctColours(std::size_t limit) const {
  std::set<unsigned> colours;
  for (std::size_t i = 0; i + 2 < rgb.size() && colours.size() < limit; i += 3)
    colours.insert(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
  return colours.size();
}

double Screenshot::difference(const Screenshot& other) const {
  if (rgb.size() != other.rgb.size() || rgb.empty()) return 255;
  double sum = 0;
  for (std::size_t i = 0; i < rgb.size(); ++i) sum += std::abs(int(rgb[i]) - int(other.rgb[i]));
  return sum / static_cast<double>(rgb.size());
}

Screenshot Screenshot::band(DesignBand rows) const {
  Screenshot part;
  const float s = std::min(width / kDesignWidth, height / kDesignHeight);
  const float bottom = (height - kDesignHeight * s) / 2;
  const int from = std::max(0, static_cast<int>(height - (bottom + rows.top * s)));
  const int to = std::min(height, static_cast<int>(height - (bottom + rows.bottom * s)));
  part.width = width;
  part.height = std::max(0, to - from);
  const std::size_t row = static_cast<std::size_t>(width) * 3;
  if (rgb.empty() || part.height == 0) return part;
  part.rgb.assign(rgb.begin() + from * row, rgb.begin() + to * row);
  return part;
}

bool showsMainMenu(const Screenshot& shot) {
  const Screenshot first = shot.band(aboveLabel(kMainButtonRows[0]));
  if (first.distinctColours(2) < 2) return false;  // not drawn yet
  for (float row : kMainButtonRows) {
    // Strips of the same design height may differ by a row of pixels: compared over the rows both have.
    Screenshot strip = shot.band(aboveLabel(row)), same = first;
    const std::size_t bytes = std::min(strip.rgb.size(), same.rgb.size());
    strip.rgb.resize(bytes);
    same.rgb.resize(bytes);
    if (strip.difference(same) > kAlikeButtons) return false;
  }
  return true;
}

Screenshot toMainMenu(const GameProcess& game) {
  // The intro, its fade-in, then the fade to the main menu: each screen that stands still on the way.
  Screenshot shown = game.waitForStillScreen();
  for (int screen = 0; screen < 3 && !showsMainMenu(shown); ++screen) {
    game.waitForScreenChange(shown);
    shown = game.waitForStillScreen();
  }
  if (!showsMainMenu(shown)) failRunningTest("the intro did not move on to the main menu");
  return shown;
}

GameProcess::GameProcess(std::vector<std::string> arguments, const std::map<std::string, std::string>& files,
                         const std::map<std::string, std::string>& environment) {
  start(BRELLOQUIN_BINARY_DIR "/brelloquin", std::move(arguments), files, environment);
}

GameProcess::GameProcess(const std::string& executable, std::vector<std::string> arguments) {
  start(executable, std::move(arguments), {}, {});
}

void GameProcess::start(const std::string& executable, std::vector<std::string> arguments,
                        const std::map<std::string, std::string>& files,
                        const std::map<std::string, std::string>& overrides) {
  const std::string bin = home_ / "bin";
  std::filesystem::create_directories(bin);
  // The browser stand-in records what the game asks it to open.
  test_support::writeFile(bin + "/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" + (home_ / "opened") + "\"\n");
  std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
  test_support::writeFile(home_ / "alsoft.conf", "[general]\ndrivers = null\n");
  std::filesystem::create_directories(dataFolder());
  std::filesystem::permissions(dataFolder(), std::filesystem::perms::owner_all);
  for (const auto& [name, bytes] : files) test_support::writeFile(dataFolder() + name, bytes);

  const std::string port = std::to_string(unusedLoopbackPort());
  std::vector<std::string> environment = {
      "XDG_DATA_HOME=" + (home_ / "data"),
      "HOME=" + home_.path(),
      "BRELLOQUIN_DIALOGS=stderr",
      "BRELLOQUIN_CRASH_REPORTS=0",
      "BRELLOQUIN_SITE=localhost:" + port,
      "BRELLOQUIN_STORE=localhost:" + port,
      "BRELLOQUIN_ANALYTICS_DOMAIN=localhost:" + port,
      "ALSOFT_CONF=" + (home_ / "alsoft.conf"),
      "LANG=C",
      "LC_ALL=C",
      "PATH=" + bin + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"),
  };
  for (const char* keep : {"DISPLAY", "XAUTHORITY", "ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
    if (const char* value = std::getenv(keep)) environment.push_back(std::string(keep) + "=" + value);

  for (const auto& [name, value] : overrides) {
    std::erase_if(environment, [&](const std::string& e) { return e.rfind(name + "=", 0) == 0; });
    if (!value.empty()) environment.push_back(name + "=" + value);
  }

  arguments.insert(arguments.begin(), executable);
  std::vector<char*> argv, envp;
  for (auto& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  const std::string log = home_ / "output.log";
  pid_ = ::fork();
  if (pid_ == 0) {
    int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, 1);
    ::dup2(fd, 2);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
}

GameProcess::~GameProcess() {
  if (running()) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

bool GameProcess::running() {
  if (status_ || pid_ <= 0) return false;
  int status = 0;
  if (::waitpid(pid_, &status, WNOHANG) == pid_) {
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
  }
  return true;
}

void GameProcess::sendSignal(int signalNumber) const {
  if (pid_ > 0 && !status_) ::kill(pid_, signalNumber);
}

bool GameProcess::waitUntilSignalTaken(int signalNumber, std::chrono::milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  const unsigned long long bit = 1ull << (signalNumber - 1);
  while (Clock::now() < end && running()) {
    // Signals sent to the process wait in its shared set until one of its threads takes them.
    const std::string pending = procStatusValue(pid_, "ShdPnd");
    if (!pending.empty() && (std::strtoull(pending.c_str(), nullptr, 16) & bit) == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

bool GameProcess::waitForWindow(std::chrono::milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  while (Clock::now() < end && running()) {
    const std::string ids =
        run(kTool + "xdotool search --onlyvisible --pid " + std::to_string(pid_) + " --name '^Brelloquin$' 2>/dev/null");
    std::istringstream lines(ids);
    std::string id;
    if (std::getline(lines, id) && !id.empty()) {
      window_ = id;
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// One number of `xdotool getwindowgeometry --shell` ("X", "Y", "WIDTH", "HEIGHT"); 0 when missing.
static int geometryValue(const std::string& shellOutput, const std::string& name) {
  std::istringstream lines(shellOutput);
  std::string line;
  while (std::getline(lines, line))
    if (line.rfind(name + "=", 0) == 0) return std::atoi(line.c_str() + name.size() + 1);
  return 0;
}

void GameProcess::windowGeometry(int& x, int& y, int& width, int& height) const {
  x = y = width = height = 0;
  if (window_.empty()) return;
  const std::string geometry = runTool(kTool + "xdotool getwindowgeometry --shell " + window_);
  x = geometryValue(geometry, "X");
  y = geometryValue(geometry, "Y");
  width = geometryValue(geometry, "WIDTH");
  height = geometryValue(geometry, "HEIGHT");
}

void GameProcess::windowSize(int& width, int& height) const {
  int x = 0, y = 0;
  windowGeometry(x, y, width, height);
}

void GameProcess::minimise() const {
  if (window_.empty()) return;
  runTool(kTool + "xprop -id " + window_ + " -f _NET_WM_STATE 32a -set _NET_WM_STATE _NET_WM_STATE_HIDDEN");
}

void GameProcess::closeWindow() const {
  if (!window_.empty()) sendWindowCloseRequest(std::stoul(window_));
}

void screenSize(int& width, int& height) {
  width = height = 0;
  std::istringstream(runTool(kTool + "xdotool getdisplaygeometry")) >> width >> height;
}

Screenshot GameProcess::screenshot() const {
  Screenshot shot;
  if (window_.empty()) return shot;
  windowSize(shot.width, shot.height);
  const std::string file = home_ / "shot.rgb";
  runTool(kTool + "import -silent -window " + window_ + " -depth 8 rgb:" + file + " 2>/dev/null");
  if (auto bytes = test_support::readFile(file)) shot.rgb.assign(bytes->begin(), bytes->end());
  if (shot.rgb.size() != static_cast<std::size_t>(shot.width) * shot.height * 3) shot.rgb.clear();
  return shot;
}

Screenshot GameProcess::waitForStillScreen(std::chrono::milliseconds timeout, DesignBand rows) const {
  const auto end = Clock::now() + timeout;
  Screenshot last = screenshot();
  // On a busy machine the game may draw no frame for a quarter of a second in the middle of a transition: the
  // picture counts as still once it has not changed over half a second.
  int sameInARow = 0;
  while (Clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    Screenshot next = screenshot();
    // A window the game has not drawn into yet is one colour: still, but not the game's picture.
    const Screenshot part = next.band(rows);
    const bool same =
        !part.rgb.empty() && part.distinctColours(2) > 1 && part.difference(last.band(rows)) < kSamePicture;
    sameInARow = same ? sameInARow + 1 : 0;
    if (sameInARow == 2) return next;
    last = std::move(next);
  }
  failRunningTest("the screen did not stand still within " + std::to_string(timeout.count()) + " ms");
  return last;
}

Screenshot GameProcess::waitForScreenChange(const Screenshot& before, DesignBand rows,
                                            std::chrono::milliseconds timeout) const {
  const auto end = Clock::now() + timeout;
  const Screenshot was = before.band(rows);
  Screenshot next;
  double largest = 0;
  while (Clock::now() < end) {
    next = screenshot();
    const double difference = next.rgb.empty() ? 0 : next.band(rows).difference(was);
    if (difference >= kSamePicture) return next;
    largest = std::max(largest, difference);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  failRunningTest("the screen did not change within " + std::to_string(timeout.count()) + " ms (largest difference " +
                  std::to_string(largest) + ")");
  return next;
}

bool GameProcess::waitUntilIdle(std::chrono::milliseconds timeout) {
  // A game that draws frames under the test's X server uses far more than a tick (10 ms) in half a second.
  const auto span = std::chrono::milliseconds(500);
  const auto end = Clock::now() + timeout;
  while (Clock::now() < end && running()) {
    const long long before = processorTicks(pid_);
    std::this_thread::sleep_for(span);
    const long long after = processorTicks(pid_);
    if (before >= 0 && after >= 0 && after - before <= 1) return true;
  }
  return false;
}

void GameProcess::toWindow(float designX, float designY, int& x, int& y) const {
  int w = 0, h = 0;
  windowSize(w, h);
  const float s = std::min(w / kDesignWidth, h / kDesignHeight);
  const float left = (w - kDesignWidth * s) / 2, bottom = (h - kDesignHeight * s) / 2;
  x = static_cast<int>(std::lround(left + designX * s));
  y = static_cast<int>(std::lround(h - (bottom + designY * s)));
}

std::string GameProcess::pointerTo(float designX, float designY) const {
  int x = 0, y = 0;
  toWindow(designX, designY, x, y);
  return "xdotool windowraise " + window_ + " mousemove --window " + window_ + " " + std::to_string(x) + " " +
         std::to_string(y);
}

void GameProcess::click(float designX, float designY) const {
  if (window_.empty()) return;
  runTool(kTool + pointerTo(designX, designY) + " sleep 0.05 mousedown 1 sleep 0.05 mouseup 1");
}

Screenshot GameProcess::clickToNewScreen(DesignPoint point) const {
  SCOPED_TRACE("the click at " + std::to_string(point.x) + ", " + std::to_string(point.y));
  const Screenshot before = screenshot();
  click(point);
  waitForScreenChange(before);
  return waitForStillScreen();
}

void GameProcess::pointAt(DesignPoint point) const {
  if (window_.empty()) return;
  runTool(kTool + pointerTo(point.x, point.y));
}

void GameProcess::doubleClick(DesignPoint point) const {
  if (window_.empty()) return;
  runTool(kTool + pointerTo(point.x, point.y) + kDoubleClick);
}

void GameProcess::doubleClickInPlace() const {
  if (window_.empty()) return;
  runTool(kTool + "xdotool" + kDoubleClick);
}

void GameProcess::key(const std::string& keys) const {
  if (window_.empty()) return;
  runTool(kTool + "xdotool windowfocus --sync " + window_ + " 2>/dev/null; " + kTool + "xdotool key --delay 60 " + keys);
}

void GameProcess::type(const std::string& text) const {
  if (window_.empty()) return;
  runTool(kTool + "xdotool windowfocus --sync " + window_ + " 2>/dev/null; " + kTool + "xdotool type --delay 60 -- '" + text + "'");
}

std::optional<int> GameProcess::waitForExit(std::chrono::milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  while (Clock::now() < end) {
    if (!running()) return status_ && *status_ < 128 ? status_ : std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return std::nullopt;
}

std::string GameProcess::dataFolder() const { return home_ / "data/ostrevale-brelloquin_free/"; }

std::optional<std::string> GameProcess::dataFile(const std::string& name) const {
  return test_support::readFile(dataFolder() + name);
}

std::optional<std::string> GameProcess::waitForDataFile(const std::string& name,
                                                        std::chrono::milliseconds timeout) const {
  const auto end = Clock::now() + timeout;
  while (true) {
    if (auto file = dataFile(name)) return file;
    if (Clock::now() >= end) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

std::string GameProcess::output() const { return test_support::readFile(home_ / "output.log").value_or(""); }

std::vector<std::string> GameProcess::openedUrls(std::size_t expected) const {
  const auto end = Clock::now() + std::chrono::seconds(5);
  std::vector<std::string> urls;
  while (true) {
    urls = readOpenedUrls();
    if (urls.size() >= expected || Clock::now() >= end) return urls;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

std::vector<std::string> GameProcess::readOpenedUrls() const {
  std::vector<std::string> urls;
  std::istringstream lines(test_support::readFile(home_ / "opened").value_or(""));
  std::string line;
  while (std::getline(lines, line)) urls.push_back(trim(line));
  return urls;
}

}  // namespace e2e
