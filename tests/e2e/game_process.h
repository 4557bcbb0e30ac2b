#pragma once
// Runs the real game executable under the test's X server the way a player would: a fresh data folder, synthetic
// mouse and keyboard input through xdotool, screenshots of its window, and the files it leaves behind.
#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/foundation/test_support.h"

namespace e2e {

// The game's design area, which every scene scales into the window.
inline constexpr float kDesignWidth = 640, kDesignHeight = 860;

// A point of the design area (x to the right, y up from the bottom).
struct DesignPoint {
  float x, y;
};
// The rows of the design area from bottom up to top; the whole area by default.
struct DesignBand {
  float bottom = 0, top = kDesignHeight;
};
// Buttons of the shipped menus that several cases press.
inline constexpr DesignPoint kIntroStart{320, 220};
inline constexpr DesignPoint kEntryInput{320, 420};
inline constexpr DesignPoint kEntryDone{320, 200};
inline constexpr DesignPoint kMainOriginal{320, 600};
inline constexpr DesignPoint kMainPuzzles{320, 396};
// The level chooser's keypad.
inline constexpr DesignPoint kChooserOne{200, 570};
inline constexpr DesignPoint kChooserClear{200, 330};
inline constexpr DesignPoint kChooserGo{440, 330};

struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;  // width * height * 3 bytes, rows from the top
  // Number of different colours (at most limit); a blank window has one.
  std::size_t distinctColours(std::size_t limit = 64) const;
  // Mean absolute per-channel difference to another shot of the same size (0..255).
  double difference(const Screenshot& other) const;
  // The rows of the shot that show a band of the design area, as a shot of its own.
  Screenshot band(DesignBand rows) const;
};

class GameProcess;

// Whether the shot shows the main menu: the strips above the labels of its stacked buttons look alike. The intro
// shows its logo, its tagline and bare background in those rows, the other menus their own rows of buttons.
bool showsMainMenu(const Screenshot& shot);

// From the intro to the main menu, which the intro moves on to by itself after 3 s. No click is sent: on a busy
// machine one sent to the intro's start button could arrive once the main menu stands there, on its Options
// button. The main menu's still picture; the running test fails, saying so, when the main menu does not come.
Screenshot toMainMenu(const GameProcess& game);

class GameProcess {
 public:
  // Starts build/brelloquin with these arguments (the program name is added), its data folder holding files.
  // Variables in environment replace the harness's own; an empty value removes the variable.
  explicit GameProcess(std::vector<std::string> arguments = {"-w480", "-h640"},
                       const std::map<std::string, std::string>& files = {},
                       const std::map<std::string, std::string>& environment = {});
  // The same for another program (benchmarks start their baseline program this way).
  GameProcess(const std::string& executable, std::vector<std::string> arguments);
  ~GameProcess();
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  // Waits until the game's window is on the screen; false on timeout or when the game ended first.
  bool waitForWindow(std::chrono::milliseconds timeout = std::chrono::seconds(20));
  void windowSize(int& width, int& height) const;
  // The window's top-left corner on the screen and its size.
  void windowGeometry(int& x, int& y, int& width, int& height) const;
  // Marks the window hidden the way a window manager does when the player minimises it (the test's X server
  // runs none); the game then stops drawing.
  void minimise() const;
  // Asks the window to close, as a window manager's close button does.
  void closeWindow() const;
  Screenshot screenshot() const;
  // Waits until two screenshots taken apart match in the band and the game has drawn there (transitions and
  // fades are over); the running test fails, saying so, when that does not come within the timeout.
  Screenshot waitForStillScreen(std::chrono::milliseconds timeout = std::chrono::seconds(10),
                                DesignBand rows = {}) const;
  // Waits until the band differs from the shot before (the game took the input; it may still be moving), with
  // the same failure on timeout.
  Screenshot waitForScreenChange(const Screenshot& before, DesignBand rows = {},
                                 std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
  // Waits until the game uses no processor time for a while: it draws no frames.
  bool waitUntilIdle(std::chrono::milliseconds timeout = std::chrono::seconds(10));

  // Clicks at a point of the design area (x to the right, y up from the bottom).
  void click(float designX, float designY) const;
  void click(DesignPoint point) const { click(point.x, point.y); }
  // Clicks a point whose press changes the screen, and waits until the new picture stands still; that picture.
  Screenshot clickToNewScreen(DesignPoint point) const;
  // Moves the pointer there without a click.
  void pointAt(DesignPoint point) const;
  // Moves the pointer to a point and clicks twice there, in one gesture.
  void doubleClick(DesignPoint point) const;
  // Clicks twice where the pointer is, with no motion or other window event before the first press.
  void doubleClickInPlace() const;
  // Presses keys by their X names, e.g. "F9" or "shift+F2".
  void key(const std::string& keys) const;
  void type(const std::string& text) const;

  // Waits for the process to end; its exit status, or nullopt on timeout or when it died of a signal.
  std::optional<int> waitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(10));
  bool running();
  pid_t pid() const { return pid_; }
  void sendSignal(int signalNumber) const;
  // Waits until the game has taken a signal sent to it (its handler runs or ran): one sent after that is a
  // signal of its own, not merged into the pending one.
  bool waitUntilSignalTaken(int signalNumber, std::chrono::milliseconds timeout = std::chrono::seconds(10));

  // A file of the game's data folder.
  std::optional<std::string> dataFile(const std::string& name) const;
  // The file once the game has written it; nullopt when it has not within the timeout.
  std::optional<std::string> waitForDataFile(const std::string& name,
                                             std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
  // What the game wrote to stdout and stderr so far.
  std::string output() const;
  // Addresses the game handed to the browser (the browser stand-in runs on its own, so this waits a little
  // for at least `expected` of them).
  std::vector<std::string> openedUrls(std::size_t expected = 0) const;

 private:
  void start(const std::string& executable, std::vector<std::string> arguments,
             const std::map<std::string, std::string>& files, const std::map<std::string, std::string>& overrides);
  std::string dataFolder() const;
  std::vector<std::string> readOpenedUrls() const;
  void toWindow(float designX, float designY, int& x, int& y) const;
  // The xdotool command that raises the window and moves the pointer to the design point.
  std::string pointerTo(float designX, float designY) const;
  std::string window_;
  pid_t pid_ = -1;
  std::optional<int> status_;
  test_support::TempDir home_;
};

// The size of the test's X screen.
void screenSize(int& width, int& height);

// Runs a shell command line and returns its standard output; status receives the exit status.
std::string run(const std::string& command, int* status = nullptr);

}  // namespace e2e
