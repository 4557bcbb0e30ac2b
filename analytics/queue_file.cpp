#include "analytics/queue_file.h"

#include "os/regular_file.h"
#include "os/write_all.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace Tracker {

namespace detail {

os::UniqueFd openQueueForAppend(const std::string& path, off_t& size) {
  os::UniqueFd file = os::openRegularFile(path, O_WRONLY | O_APPEND | O_CREAT, 0600);
  struct stat info {};
  if (!file.valid() || ::fstat(file.get(), &info) != 0) return os::UniqueFd();
  size = info.st_size;
  return file;
}

bool writeQueueLine(int fd, const std::string& text, off_t size) {
  const std::string line = text + "\n";
  if (os::writeAll(fd, line.data(), line.size())) return true;
  const int error = errno;
  (void)::ftruncate(fd, size);
  errno = error;
  return false;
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
