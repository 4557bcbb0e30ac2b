/*
 * Returns the version that the build defines as BRELLOQUIN_PACKED_VERSION, or 0 when the build
 * defines none.
 */
#include "os/executable_version.h"

#ifndef BRELLOQUIN_PACKED_VERSION
#define BRELLOQUIN_PACKED_VERSION 0
#endif

namespace os {

uint32_t executableVersion() { return static_cast<uint32_t>(BRELLOQUIN_PACKED_VERSION); }

}  // namespace os
