#include "analytics/queue_file.h"

#include "os/file_lock.h"
#include "os/regular_file.h"
#include "os/write_all.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace Tracker {

namespace detail {

namespace {

// Another copy holds the lock for one append, or for a take until it has moved the file away: moments. A file
// still held at its name after this is held by something else, and the line is not stored.
constexpr std::chrono::seconds kLockPatience{2};
constexpr std::chrono::milliseconds kLockRetry{1};

}  // namespace

os::UniqueFd openQueueForAppend(const std::string& path, off_t& size) {
  const auto deadline = std::chrono::steady_clock::now() + kLockPatience;
  for (;;) {
    os::UniqueFd file = os::openRegularFile(path, O_WRONLY | O_APPEND | O_CREAT, 0600);
    if (!file.valid()) return file;
    bool locked = os::lockUnlessHeld(file.get());
    // A take holds the file until its lines are sent, but only once it has moved the file away from its name.
    while (!locked && os::namesOpenFile(path, file.get()) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(kLockRetry);
      locked = os::lockUnlessHeld(file.get());
    }
    // Locked and still at its name: no take can move it away until this append lets go. Otherwise a take moved
    // it (and may have removed it since): the name is opened anew.
    if (locked && os::namesOpenFile(path, file.get())) {
      struct stat info {};
      if (::fstat(file.get(), &info) != 0) return os::UniqueFd();
      size = info.st_size;
      return file;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      errno = EWOULDBLOCK;
      return os::UniqueFd();
    }
  }
}

bool writeQueueLine(int fd, const std::string& text, off_t size) {
  const std::string line = text + "\n";
  return os::writeAllOrCutBack(fd, line.data(), line.size(), size);
}

}  // namespace detail

bool isResendableLine(std::string_view line) {
  if (line.size() > kMaxResendLineBytes) return false;
  for (char c : line) {
    if (c < 0x21 || c > 0x7E) return false;
  }
  return true;
}

std::vector<std::string> parseQueueFile(std::string_view content) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < content.size()) {
    std::size_t end = content.find('\n', start);
    if (end == std::string_view::npos) break;
    std::string_view line = content.substr(start, end - start);
    if (isResendableLine(line)) lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}

}  // namespace Tracker
