#pragma once
#include <string>

namespace os {

// Creates path (and missing parents) with mode 0700 and checks that path itself is a real directory (not a
// symlink) owned by the effective user and not writable by group or others. False when it cannot be made so;
// such a folder must not be used.
bool ensurePrivateFolder(const std::string& path);

}  // namespace os
