#pragma once
#include <fcntl.h>
#include <sys/stat.h>

#include <string>

namespace os {

// Takes an exclusive lock (flock) on the open file fd without waiting. False only when another open of the file
// holds it; on a file system without locks nobody can hold one, so the file counts as free.
bool lockUnlessHeld(int fd);

// Whether path (not followed when it is a symlink; relative to the folder dirFd) is still the file open as fd.
// opened, when given, receives what fstat says of fd.
bool namesOpenFile(const std::string& path, int fd, int dirFd = AT_FDCWD, struct stat* opened = nullptr);

// flock(2) as every lock of the os layer takes it: through the tests' stand-in while one is set.
int lockFile(int fd, int operation);

// The call that files are locked with: flock(2), or for tests one that fails, or waits, where they want it to
// (nullptr restores flock(2)).
using LockCall = int (*)(int fd, int operation);
void setLockCallForTests(LockCall call);

}  // namespace os
