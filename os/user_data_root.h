#pragma once
#include <string>

namespace os {

// The per-user folder that survives a reboot, for the program's data: $XDG_DATA_HOME when it is an absolute
// path, else $HOME/.local/share, else $TMPDIR (absolute), else /tmp. Always ends in '/'. Not created here.
std::string userDataRoot();

}  // namespace os
