#pragma once
// The desktop's size in pixels (the primary display's current mode), which the window is sized from.

namespace os {

// False when no display can be asked (no video device); width and height are then left unchanged.
bool desktopSize(int& width, int& height);

}  // namespace os
