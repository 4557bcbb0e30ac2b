#pragma once

namespace os {

// Connects SDL's video to the user's display and keeps it up until disconnectFromDisplay, so the desktop
// query and the window share one connection. A display server that refuses a connection for a moment would
// make SDL fall back to its invisible "offscreen" driver, and the game would run where nobody sees it: such
// attempts are repeated a few times, and when no visible display can be reached at all, the offscreen and
// dummy drivers stay excluded (the window then cannot be made). An SDL_VIDEODRIVER set by the user is taken
// as it is. False when no visible display was reached.
bool connectToDisplay();
void disconnectFromDisplay();

}  // namespace os
