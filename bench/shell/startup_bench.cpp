// The game against a bare SDL2 + GL program that opens the same window and draws one texture, both started as
// fresh processes in the same run: time to the first drawn frame, resident memory once the main menu is up,
// and the CPU use of both while they idle (the game on its main menu), all threads counted. Then the game's
// CPU use while each kind of game waits behind its "Leave this game?" popup, and while a Classic board waits
// for the player after a clear, before its hints start.
// The harness first: Xlib's macros (None, Bool, Status) would break the headers it pulls in.
#include "tests/e2e/game_process.h"
#include "tests/game_bottle/seeded_deal.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

const std::vector<std::string> kWindowArguments = {"-w480", "-h640"};
constexpr int kRuns = 5;
// Long enough that the kernel's 10 ms accounting ticks resolve a tenth of a percent.
constexpr auto kIdleSpan = 12s;

std::string gamePath() { return BRELLOQUIN_BINARY_DIR "/brelloquin"; }
std::string barePath() { return BRELLOQUIN_BENCH_BARE_WINDOW; }

// Windows of programs that just ended vanish between two requests; that is no reason to stop.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

// The first viewable top-level window titled "Brelloquin" that shows more than one colour, or 0.
Window drawnWindow(Display* display) {
  Window root = DefaultRootWindow(display), parent, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (!XQueryTree(display, root, &root, &parent, &children, &count)) return 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable) continue;
    char* name = nullptr;
    if (!XFetchName(display, children[i], &name) || !name) continue;
    const bool ours = std::strcmp(name, "Brelloquin") == 0;
    XFree(name);
    if (!ours) continue;
    XImage* image = XGetImage(display, children[i], 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image) continue;
    std::set<unsigned long> colours;
    for (int y = 0; y < image->height && colours.size() < 3; y += 7)
      for (int x = 0; x < image->width && colours.size() < 3; x += 7) colours.insert(XGetPixel(image, x, y));
    XDestroyImage(image);
    if (colours.size() >= 3) found = children[i];
  }
  if (children) XFree(children);
  return found;
}

// Seconds from the start of the process to its first drawn frame on the screen; negative on failure.
double startupSeconds(Display* display, const std::string& executable) {
  const auto start = Clock::now();
  e2e::GameProcess process(executable, kWindowArguments);
  while (Clock::now() - start < 30s && process.running()) {
    if (drawnWindow(display)) return std::chrono::duration<double>(Clock::now() - start).count();
    std::this_thread::sleep_for(1ms);
  }
  return -1;
}

long residentKilobytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

// User plus system CPU seconds the process has used, all its threads together (or of one thread: its task path).
double cpuSeconds(const std::string& statPath) {
  std::ifstream stat(statPath);
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::vector<std::string> fields;
  std::string field;
  for (std::size_t i = close + 2; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == ' ') {
      fields.push_back(field);
      field.clear();
    } else {
      field += text[i];
    }
  }
  // Fields after the name start at "state" (field 3): utime is field 14, stime field 15.
  if (fields.size() < 13) return 0;
  return (std::atof(fields[11].c_str()) + std::atof(fields[12].c_str())) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double processCpuSeconds(pid_t pid) { return cpuSeconds("/proc/" + std::to_string(pid) + "/stat"); }
double mainThreadCpuSeconds(pid_t pid) {
  return cpuSeconds("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/stat");
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

void StartupToFirstFrame(benchmark::State& state) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    state.SkipWithError("no X display");
    return;
  }
  XSetErrorHandler(ignoreXError);
  std::vector<double> game, bare;
  for (auto _ : state) {
    for (int i = 0; i < kRuns; ++i) {
      game.push_back(startupSeconds(display, gamePath()));
      bare.push_back(startupSeconds(display, barePath()));
    }
  }
  XCloseDisplay(display);
  if (*std::min_element(game.begin(), game.end()) < 0 || *std::min_element(bare.begin(), bare.end()) < 0) {
    state.SkipWithError("a program did not draw its window");
    return;
  }
  state.counters["game_ms"] = median(game) * 1000;
  state.counters["bare_ms"] = median(bare) * 1000;
  state.counters["ratio"] = median(game) / median(bare);
}
BENCHMARK(StartupToFirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

void MainMenuMemoryAndIdleCpu(benchmark::State& state) {
  long gameKb = 0, bareKb = 0;
  double idle = 0, idleMain = 0, bareIdle = 0;
  for (auto _ : state) {
    e2e::GameProcess game(kWindowArguments);
    e2e::GameProcess bare(barePath(), kWindowArguments);
    // The intro moves on to the main menu by itself after 3 s and a half-second fade.
    if (!game.waitForWindow() || !bare.waitForWindow()) {
      state.SkipWithError("a program did not open its window");
      return;
    }
    std::this_thread::sleep_for(4500ms);
    gameKb = residentKilobytes(game.pid());
    bareKb = residentKilobytes(bare.pid());
    const double before = processCpuSeconds(game.pid());
    const double beforeMain = mainThreadCpuSeconds(game.pid());
    const double bareBefore = processCpuSeconds(bare.pid());
    const auto start = Clock::now();
    std::this_thread::sleep_for(kIdleSpan);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    idle = (processCpuSeconds(game.pid()) - before) / seconds;
    idleMain = (mainThreadCpuSeconds(game.pid()) - beforeMain) / seconds;
    bareIdle = (processCpuSeconds(bare.pid()) - bareBefore) / seconds;
  }
  state.counters["game_rss_mb"] = gameKb / 1024.0;
  state.counters["bare_rss_mb"] = bareKb / 1024.0;
  state.counters["rss_ratio"] = bareKb ? static_cast<double>(gameKb) / bareKb : 0;
  state.counters["idle_cpu_percent"] = idle * 100;
  state.counters["idle_cpu_main_thread_percent"] = idleMain * 100;
  state.counters["bare_idle_cpu_percent"] = bareIdle * 100;
}
BENCHMARK(MainMenuMemoryAndIdleCpu)->Iterations(1)->Unit(benchmark::kMillisecond);

// Buttons only this bench presses, in design units.
constexpr e2e::DesignPoint kMainZen{320, 532};
constexpr e2e::DesignPoint kMainTrouble{320, 464};
constexpr e2e::DesignPoint kLevelInfoStart{320, 235};

// A game's opening transition is over within a second; a board whose bricks move from the start is never
// still, so the wait for a still screen gives up after this.
constexpr auto kOpeningWait = 3s;
// The popup's own opening animation, before the measured span.
constexpr auto kPopupSettle = 2s;
// After a clear the board is measured from when its bricks have reached their bottles and the refill has
// landed until just before its hints start (the shipped hint delay of the original game is 10 s).
constexpr auto kWaitingStart = 4s;
constexpr auto kWaitingEnd = 9s;
// The original game's deal for this seed has a group to clear.
constexpr uint32_t kSeed = 424242;

// A kind of game as the player starts it from the main menu.
struct Mode {
  const char* name;                       // the prefix of its counters
  std::vector<e2e::DesignPoint> buttons;  // from the main menu into the game, each pressed on a still screen
  bool clearsAGroup;                      // whether the player clears a group and the board then waits
};

const std::vector<Mode> kModes = {
    {"classic", {e2e::kMainOriginal}, true},
    {"zen", {kMainZen}, false},
    {"trouble", {kMainTrouble}, false},
    // The first puzzle level, typed into the level chooser; its level-info popup is closed with its button.
    {"puzzle", {e2e::kMainPuzzles, e2e::kChooserClear, e2e::kChooserOne, e2e::kChooserGo, kLevelInfoStart}, false},
};

// The part of a shot that shows a rectangle of the design area (x to the right, y up from the bottom).
e2e::Screenshot designRect(const e2e::Screenshot& shot, float left, float bottom, float right, float top) {
  e2e::Screenshot part;
  const float s = std::min(shot.width / e2e::kDesignWidth, shot.height / e2e::kDesignHeight);
  const float x0 = (shot.width - e2e::kDesignWidth * s) / 2, y0 = (shot.height - e2e::kDesignHeight * s) / 2;
  const int fromX = std::max(0, static_cast<int>(x0 + left * s));
  const int toX = std::min(shot.width, static_cast<int>(x0 + right * s));
  const int fromY = std::max(0, static_cast<int>(shot.height - (y0 + top * s)));
  const int toY = std::min(shot.height, static_cast<int>(shot.height - (y0 + bottom * s)));
  if (shot.rgb.empty() || toX <= fromX || toY <= fromY) return part;
  part.width = toX - fromX;
  part.height = toY - fromY;
  for (int y = fromY; y < toY; ++y) {
    const auto row = shot.rgb.begin() + (static_cast<std::ptrdiff_t>(y) * shot.width + fromX) * 3;
    part.rgb.insert(part.rgb.end(), row, row + part.width * 3);
  }
  return part;
}

// The largest standard deviation of one colour channel over the shot: near 0 for a flat area.
double colourSpread(const e2e::Screenshot& shot) {
  double largest = 0;
  const std::size_t pixels = shot.rgb.size() / 3;
  if (pixels == 0) return 255;
  for (int channel = 0; channel < 3; ++channel) {
    double sum = 0, squares = 0;
    for (std::size_t i = 0; i < pixels; ++i) {
      const double value = shot.rgb[i * 3 + channel];
      sum += value;
      squares += value * value;
    }
    const double mean = sum / pixels;
    largest = std::max(largest, std::sqrt(std::max(0.0, squares / pixels - mean * mean)));
  }
  return largest;
}

// Double-clicks the seeded deal's first group; false when the deal has none.
bool clearAGroup(const e2e::GameProcess& game) {
  const seeded_deal::Dealt dealt = seeded_deal::dealOriginalGame(BRELLOQUIN_SOURCE_DIR "/resources/game.ini", kSeed);
  const std::optional<seeded_deal::Group> group = seeded_deal::firstSmallGroup(dealt);
  if (!group) return false;
  const e2e::DesignPoint cell{group->cell.col * 80 + 40.0f, group->cell.row * 80 + 40.0f};
  game.doubleClick(cell);
  return true;
}

// Whether the "Leave this game?" popup came up between the two shots: the panel's plain stretch between its
// question and its buttons now covers what was there.
bool leavePopupOpened(const e2e::Screenshot& before, const e2e::Screenshot& after) {
  const e2e::Screenshot was = designRect(before, 100, 410, 540, 460);
  const e2e::Screenshot panel = designRect(after, 100, 410, 540, 460);
  return colourSpread(panel) < 8 && panel.difference(was) > 12;
}

// Shares of one CPU that the process used over the span from now: all its threads, and its main thread.
struct CpuShare {
  double process = 0, mainThread = 0;
};

CpuShare cpuShareOver(pid_t pid, Clock::duration span) {
  const double before = processCpuSeconds(pid), beforeMain = mainThreadCpuSeconds(pid);
  const auto start = Clock::now();
  std::this_thread::sleep_for(span);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return {(processCpuSeconds(pid) - before) / seconds, (mainThreadCpuSeconds(pid) - beforeMain) / seconds};
}

// From the intro through its start button to the main menu (the intro moves on by itself after 3 s).
bool openMainMenu(e2e::GameProcess& game) {
  if (!game.waitForWindow()) return false;
  std::this_thread::sleep_for(300ms);
  const e2e::Screenshot intro = game.screenshot();
  game.click(e2e::kIntroStart);
  std::this_thread::sleep_for(300ms);
  return game.waitForStillScreen().difference(intro) > 1.0;
}

void GameBehindLeavePopupCpu(benchmark::State& state) {
  for (auto _ : state) {
    for (const Mode& mode : kModes) {
      const std::string name = mode.name;
      e2e::GameProcess game(kWindowArguments, {}, {{"BRELLOQUIN_SEED", std::to_string(kSeed)}});
      if (!openMainMenu(game)) {
        state.SkipWithError(("the main menu did not come up before " + name).c_str());
        return;
      }
      e2e::Screenshot board;
      for (const e2e::DesignPoint& button : mode.buttons) {
        game.click(button);
        board = game.waitForStillScreen(kOpeningWait);
      }
      if (mode.clearsAGroup) {
        const auto cleared = Clock::now();
        if (!clearAGroup(game)) {
          state.SkipWithError("the seed deals no group");
          return;
        }
        std::this_thread::sleep_until(cleared + kWaitingStart);
        const CpuShare waiting = cpuShareOver(game.pid(), kWaitingEnd - kWaitingStart);
        state.counters[name + "_waiting_cpu_percent"] = waiting.process * 100;
        state.counters[name + "_waiting_main_thread_percent"] = waiting.mainThread * 100;
        board = game.screenshot();
      }
      game.key("Escape");
      std::this_thread::sleep_for(kPopupSettle);
      if (!leavePopupOpened(board, game.screenshot())) {
        state.SkipWithError(("no \"Leave this game?\" popup in " + name).c_str());
        return;
      }
      const CpuShare behindPopup = cpuShareOver(game.pid(), kIdleSpan);
      if (!game.running()) {
        state.SkipWithError(("the game ended during " + name).c_str());
        return;
      }
      state.counters[name + "_cpu_percent"] = behindPopup.process * 100;
      state.counters[name + "_main_thread_percent"] = behindPopup.mainThread * 100;
    }
  }
}
BENCHMARK(GameBehindLeavePopupCpu)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
