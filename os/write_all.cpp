/*
 * Writes a whole buffer through write(2) or a test call. On failure it can truncate the file back
 * to its old length while keeping the write's errno.
 */
#include "os/write_all.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace os {
namespace {

std::atomic<WriteCall> g_writeCall{nullptr};

}  // namespace

void setWriteCallForTests(WriteCall call) { g_writeCall.store(call); }

bool writeAll(int fd, const void* data, size_t size) {
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  while (size > 0) {
    const WriteCall call = g_writeCall.load();
    const ssize_t written = call ? call(fd, bytes, size) : ::write(fd, bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A write of zero bytes would make the loop spin forever, so it is reported as EIO.
    if (written == 0) {
      errno = EIO;
      return false;
    }
    bytes += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

bool writeAllOrCutBack(int fd, const void* data, size_t size, off_t length) {
  if (writeAll(fd, data, size)) return true;
  // ftruncate may change errno, so the write's error is saved here and restored after it.
  const int error = errno;
  (void)::ftruncate(fd, length);
  errno = error;
  return false;
}

}  // namespace os
