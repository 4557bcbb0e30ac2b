/*
 * Tries ".unreadable", then ".unreadable-2" up to "-100", with a rename that never replaces. Only
 * EEXIST moves on to the next name; any other failure stops at once.
 */
#include "os/move_aside.h"

#include "os/atomic_file.h"

#include <cerrno>

namespace os {

std::optional<std::string> moveAside(const std::string& path) {
  for (int attempt = 1; attempt <= 100; ++attempt) {
    std::string aside = path + ".unreadable";
    if (attempt > 1) aside += "-" + std::to_string(attempt);
    if (renameWithoutReplacing(path, aside)) return aside;
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace os
