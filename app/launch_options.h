#pragma once
#include <string>
#include <vector>

// What the command line and the desktop decide before the window opens.
struct LaunchOptions {
  int width = 0;
  int height = 0;
  bool adMode = false;
};

// Largest window side we ask SDL for; larger values fail to make a window or a GL context.
inline constexpr int kMaxWindowSide = 16384;

// The portrait window for a desktop of this height: height = (desktop height - 100) rounded down to a multiple
// of 48, width = height * 3 / 4. A desktop too small for that gives 480 x 640.
LaunchOptions defaultWindowSize(int desktopHeight);

// Scans every argument, the program name included, in order: "-w<number>" sets the width, "-h<number>" the
// height (matched by prefix; a later one wins), any argument beginning with "-ad" turns ad mode on. A side
// that ends up 0 or less (a bare "-w", "-h-5") takes the default side for this desktop instead; sides are
// capped at kMaxWindowSide.
LaunchOptions parseLaunchOptions(const std::vector<std::string>& arguments, int desktopHeight);
