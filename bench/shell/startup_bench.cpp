// The game against a bare SDL2 + GL program that opens the same window and draws one texture, both started as
// fresh processes in the same run: time to the first drawn frame, resident memory once the main menu is up,
// and the CPU use of both while they idle (the game on its main menu), all threads counted.
// The harness first: Xlib's macros (None, Bool, Status) would break the headers it pulls in.
#include "tests/e2e/game_process.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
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

}  // namespace

BENCHMARK_MAIN();
