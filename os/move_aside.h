#pragma once
#include <optional>
#include <string>

namespace os {

// Moves what is at path (a file, a folder, anything) to the first free name of path + ".unreadable",
// ".unreadable-2" ... ".unreadable-100", never replacing what an earlier move kept there. The new path, or
// nullopt when nothing could be moved (path missing, every name taken, the rename refused).
std::optional<std::string> moveAside(const std::string& path);

}  // namespace os
