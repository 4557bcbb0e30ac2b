/*
 * Starts SDL's video subsystem only long enough to read display 0's desktop mode, then stops it
 * again; a mode with zero or negative size counts as failure.
 */
#include "os/desktop_size.h"

#include <SDL.h>

namespace os {

bool desktopSize(int& width, int& height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_DisplayMode mode{};
    const bool ok = SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0;
    if (ok) {
        width = mode.w;
        height = mode.h;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return ok;
}

}  // namespace os
