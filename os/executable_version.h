#pragma once

#include <cstdint>

namespace os {

// The program's packed version (major << 16 | minor). ELF files carry no version record, so the build
// compiles it in; 0 means that no version is known.
uint32_t executableVersion();

}  // namespace os
