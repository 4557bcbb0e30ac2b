/*
 * Fills a string from a descriptor with read(2), or with a call installed by tests, looping over
 * short reads.
 */
#include "os/read_file.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace os {
namespace {

std::atomic<ReadCall> g_readCall{nullptr};

}  // namespace

void setReadCallForTests(ReadCall call) { g_readCall.store(call); }

bool readUpTo(int fd, size_t count, std::string& bytes) {
  const ReadCall call = g_readCall.load();
  bytes.resize(count);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = call ? call(fd, bytes.data() + done, bytes.size() - done)
                           : ::read(fd, bytes.data() + done, bytes.size() - done);
    // Zero means end of file: the bytes read so far are kept and the result is true.
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      bytes.clear();
      return false;
    }
    done += static_cast<size_t>(n);
  }
  // Shrinks the string to what came in: asking for 100 bytes of a 40-byte file gives 40.
  bytes.resize(done);
  return true;
}

}  // namespace os
