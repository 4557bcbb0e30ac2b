#pragma once
#include "os/unique_fd.h"

#include <string>
#include <sys/types.h>

namespace os {

// Opens path with flags (O_CREAT with mode allowed) only when it is a regular file that is not a symlink. The
// open never waits: a FIFO or device put in the file's place is refused at once instead of blocking until a
// peer appears. The descriptor is close-on-exec and in blocking mode. Invalid when the file cannot be used.
UniqueFd openRegularFile(const std::string& path, int flags, mode_t mode = 0600);

// The call openRegularFile opens with: open(2), or for tests one that fails where they want it to (nullptr
// restores open(2)).
using OpenCall = int (*)(const char* path, int flags, mode_t mode);
void setOpenCallForTests(OpenCall call);

}  // namespace os
