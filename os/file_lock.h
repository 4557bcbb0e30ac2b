#pragma once
#include <fcntl.h>

#include <string>

namespace os {

// Takes an exclusive lock (flock) on the open file fd without waiting. False only when another open of the file
// holds it; on a file system without locks nobody can hold one, so the file counts as free.
bool lockUnlessHeld(int fd);

// Whether path (not followed when it is a symlink; relative to the folder dirFd) is still the file open as fd.
bool namesOpenFile(const std::string& path, int fd, int dirFd = AT_FDCWD);

}  // namespace os
