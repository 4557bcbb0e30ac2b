/*
 * Turns the desktop height and the command-line arguments into a window size and ad mode.
 * parseLaunchOptions starts from defaultWindowSize, lets the arguments override each side, then
 * falls back and caps each side on its own.
 */
#include "app/launch_options.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

// The decimal number at the start of text as atoi reads it (blanks, sign, digits), 0 when there is none;
// out-of-range values saturate instead of being undefined.
int leadingNumber(const char* text) {
  errno = 0;
  long value = std::strtol(text, nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace

LaunchOptions defaultWindowSize(int desktopHeight) {
  LaunchOptions options;
  // Example: a 1080-pixel desktop gives (1080 - 100) / 48 = 20, so the height is 960 and the width
  // 720.
  options.height = (desktopHeight - 100) / 48 * 48;
  if (options.height <= 0) {
    options.width = 480;
    options.height = 640;
    return options;
  }
  // The cap is rounded down to a multiple of 48 as well: 16384 / 48 * 48 = 16368, which gives a
  // width of 12276.
  if (options.height > kMaxWindowSide) options.height = kMaxWindowSide / 48 * 48;
  options.width = options.height * 3 / 4;
  return options;
}

LaunchOptions parseLaunchOptions(const std::vector<std::string>& arguments, int desktopHeight) {
  const LaunchOptions fallback = defaultWindowSize(desktopHeight);
  LaunchOptions options = fallback;
  for (const std::string& argument : arguments) {
    if (argument.rfind("-w", 0) == 0) options.width = leadingNumber(argument.c_str() + 2);
    if (argument.rfind("-h", 0) == 0) options.height = leadingNumber(argument.c_str() + 2);
    if (argument.rfind("-ad", 0) == 0) options.adMode = true;
  }
  // Each side falls back on its own, so "-w0" with "-h800" keeps the height of 800 and takes the
  // default width.
  if (options.width <= 0) options.width = fallback.width;
  if (options.height <= 0) options.height = fallback.height;
  if (options.width > kMaxWindowSide) options.width = kMaxWindowSide;
  if (options.height > kMaxWindowSide) options.height = kMaxWindowSide;
  return options;
}
