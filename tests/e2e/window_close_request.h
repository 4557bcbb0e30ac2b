#pragma once
// The close button of a window manager, for a test X server that runs none.

namespace e2e {

// Sends the window the WM_DELETE_WINDOW message of the X display named by DISPLAY; false when the display
// cannot be opened.
bool sendWindowCloseRequest(unsigned long window);

}  // namespace e2e
