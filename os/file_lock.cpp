/*
 * Wraps flock behind a call that tests can swap, so locking can be made to fail or wait. Also
 * compares an open descriptor with a path by device and inode.
 */
#include "os/file_lock.h"

#include <sys/file.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>

namespace os {
namespace {

std::atomic<LockCall> g_lockCall{nullptr};

}  // namespace

void setLockCallForTests(LockCall call) { g_lockCall.store(call); }

int lockFile(int fd, int operation) {
  const LockCall call = g_lockCall.load();
  return call ? call(fd, operation) : ::flock(fd, operation);
}

bool lockUnlessHeld(int fd) {
  int locked = 0;
  do locked = lockFile(fd, LOCK_EX | LOCK_NB);
  while (locked != 0 && errno == EINTR);
  // EINTR has been retried above; any error other than EWOULDBLOCK counts as not held.
  return locked == 0 || errno != EWOULDBLOCK;
}

bool namesOpenFile(const std::string& path, int fd, int dirFd, struct stat* opened) {
  struct stat own {}, named {};
  if (!opened) opened = &own;
  // The same device and inode mean path still names fd's file; a replaced path, or a symlink in
  // its place, gives a different inode.
  return ::fstat(fd, opened) == 0 && ::fstatat(dirFd, path.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         opened->st_dev == named.st_dev && opened->st_ino == named.st_ino;
}

}  // namespace os
