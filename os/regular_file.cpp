/*
 * Opens a path and keeps the descriptor only when fstat shows a regular file; the open can go
 * through a call installed by tests.
 */
#include "os/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>

namespace os {
namespace {

std::atomic<OpenCall> g_openCall{nullptr};

}  // namespace

void setOpenCallForTests(OpenCall call) { g_openCall.store(call); }

UniqueFd openRegularFile(const std::string& path, int flags, mode_t mode) {
  if (path.empty()) return UniqueFd();
  const OpenCall call = g_openCall.load();
  // O_NONBLOCK keeps the open of a FIFO from waiting, and O_NOFOLLOW refuses a symlink as the last
  // component.
  const int openFlags = flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  UniqueFd file(call ? call(path.c_str(), openFlags, mode) : ::open(path.c_str(), openFlags, mode));
  if (!file.valid()) return file;
  struct stat info {};
  if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return UniqueFd();
  const int status = ::fcntl(file.get(), F_GETFL);
  // Blocking mode is restored, so later reads and writes behave as they do on an ordinary file.
  if (status < 0 || ::fcntl(file.get(), F_SETFL, status & ~O_NONBLOCK) != 0) return UniqueFd();
  return file;
}

}  // namespace os
