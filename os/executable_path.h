#pragma once
#include <string>

namespace os {

// The absolute path of the running executable (the target of /proc/self/exe), or empty when it cannot be read.
std::string executablePath();

}  // namespace os
