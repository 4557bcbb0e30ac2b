/*
 * Keeps one SDL video connection for the process. Up to five tries are made, 20 ms apart, and a
 * try is undone when SDL picked an invisible driver. A flag makes repeat calls and the matching
 * disconnect balance one init.
 */
#include "os/display_connection.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace os {

namespace {

constexpr int kAttempts = 5;
constexpr auto kPause = std::chrono::milliseconds(20);
bool g_connected = false;

bool invisible(const char* driver) {
  return !driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

}  // namespace

bool connectToDisplay() {
  if (g_connected) return true;
  const char* requested = std::getenv("SDL_VIDEODRIVER");
  const bool chosenByUser = requested && *requested;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      // A driver the user named is kept even when invisible; otherwise offscreen, dummy or no
      // driver name counts as a failed try.
      if (chosenByUser || !invisible(SDL_GetCurrentVideoDriver())) {
        g_connected = true;
        return true;
      }
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    std::this_thread::sleep_for(kPause);
  }
  // The hint limits later inits, such as the window's, to visible drivers, so they fail instead of
  // falling back to offscreen.
  if (!chosenByUser) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland,kmsdrm");
  return false;
}

void disconnectFromDisplay() {
  if (!g_connected) return;
  g_connected = false;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace os
