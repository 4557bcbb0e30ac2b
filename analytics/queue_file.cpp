#include "analytics/queue_file.h"

#include "os/move_aside.h"
#include "os/read_file.h"
#include "os/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace Tracker {

namespace detail {

os::UniqueFd openQueueForAppend(const std::string& path) {
  os::UniqueFd file = os::openRegularFile(path, O_WRONLY | O_APPEND | O_CREAT, 0600);
  struct stat info {};
  if (file.valid() &&
      (::fstat(file.get(), &info) != 0 || static_cast<unsigned long long>(info.st_size) >= kQueueFileFullBytes))
    return os::UniqueFd();
  return file;
}

bool writeQueueLine(int fd, const std::string& text) {
  std::string line = text + "\n";
  const char* data = line.data();
  std::size_t left = line.size();
  bool ok = true;
  while (left > 0) {
    ssize_t written = ::write(fd, data, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      ok = false;
      break;
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  return ok;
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

namespace {

// Moves whatever is at path aside unless it is a regular file (or nothing). A rename onto the name would
// otherwise fail for as long as that stays there (a folder, say). False when it could not be moved.
bool clearForRename(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return true;
  return os::moveAside(path).has_value();
}

}  // namespace

std::optional<std::string> takeQueueFile(const std::string& path) {
  if (path.empty()) return std::nullopt;
  const std::string taken = path + ".resend";
  if (!clearForRename(taken) || std::rename(path.c_str(), taken.c_str()) != 0) return std::nullopt;
  std::string content;
  os::UniqueFd file = os::openRegularFile(taken, O_RDONLY);
  if (file.valid() && !os::readUpTo(file.get(), kMaxQueueReadBytes, content)) {
    // A file that cannot be read is kept, whole, rather than sent in part or lost.
    os::moveAside(taken);
    return std::nullopt;
  }
  // Whatever was put there in place of the file (a FIFO, a device, a symlink) is dropped unread; a folder,
  // which cannot be, is moved aside by the next take.
  ::unlink(taken.c_str());
  return content;
}

}  // namespace Tracker
