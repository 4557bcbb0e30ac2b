#pragma once
#include "os/unique_fd.h"

#include <string>
#include <sys/types.h>

namespace os {

// Opens path with flags (O_CREAT with mode allowed) only when it is a regular file that is not a symlink. The
// open never waits: a FIFO or device put in the file's place is refused at once instead of blocking until a
// peer appears. The descriptor is close-on-exec and in blocking mode. Invalid when the file cannot be used.
UniqueFd openRegularFile(const std::string& path, int flags, mode_t mode = 0600);

}  // namespace os
