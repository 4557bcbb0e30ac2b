#include "analytics/queue_file.h"

#include "os/file_lock.h"
#include "os/regular_file.h"
#include "os/write_all.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace Tracker {

namespace detail {

os::UniqueFd openQueueForAppend(const std::string& path, QueueLockWait& wait, std::chrono::milliseconds patience,
                                off_t& size) {
  const double deadline = wait.DeadlineFor(patience);
  for (;;) {
    os::UniqueFd file = os::openRegularFile(path, O_WRONLY | O_APPEND | O_CREAT, 0600);
    if (!file.valid()) return file;
    struct stat info {};
    bool locked = os::lockUnlessHeld(file.get());
    bool atName = os::namesOpenFile(path, file.get(), AT_FDCWD, &info);
    // A file that stayed held before is tried once: whatever holds it does not let go.
    const bool heldBefore = !locked && atName && wait.HeldBefore(info.st_dev, info.st_ino);
    // A take holds the file until its lines are sent, but only once it has moved the file away from its name.
    while (!locked && atName && !heldBefore && !wait.Over(deadline)) {
      wait.Pause();
      locked = os::lockUnlessHeld(file.get());
      atName = os::namesOpenFile(path, file.get(), AT_FDCWD, &info);
    }
    // Locked and still at its name: no take can move it away until this append lets go. Otherwise a take moved
    // it (and may have removed it since): the name is opened anew.
    if (locked && atName) {
      wait.Free();
      size = info.st_size;
      return file;
    }
    if (!locked && atName) {
      wait.StayedHeld(info.st_dev, info.st_ino);
      errno = EWOULDBLOCK;
      return os::UniqueFd();
    }
    wait.Free();
    if (wait.Over(deadline)) {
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

std::vector<QueueLine> parseQueueLines(std::string_view content) {
  std::vector<QueueLine> lines;
  std::size_t start = 0;
  while (start < content.size()) {
    std::size_t end = content.find('\n', start);
    if (end == std::string_view::npos) break;
    std::string_view line = content.substr(start, end - start);
    if (isResendableLine(line)) lines.push_back(QueueLine{std::string(line), start});
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> parseQueueFile(std::string_view content) {
  std::vector<std::string> lines;
  for (QueueLine& line : parseQueueLines(content)) lines.push_back(std::move(line.text));
  return lines;
}

}  // namespace Tracker
