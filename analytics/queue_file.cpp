#include "analytics/queue_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace Tracker {

namespace detail {

int openQueueForAppend(const std::string& path) {
  if (path.empty()) return -1;
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<unsigned long long>(info.st_size) >= kQueueFileFullBytes) {
    ::close(fd);
    return -2;
  }
  return fd;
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
  ::close(fd);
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

std::optional<std::string> takeQueueFile(const std::string& path) {
  if (path.empty()) return std::nullopt;
  std::string taken = path + ".resend";
  if (std::rename(path.c_str(), taken.c_str()) != 0) return std::nullopt;
  std::string content;
  int fd = ::open(taken.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) {
    content.resize(kMaxQueueReadBytes);
    std::size_t have = 0;
    while (have < content.size()) {
      ssize_t got = ::read(fd, content.data() + have, content.size() - have);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      have += static_cast<std::size_t>(got);
    }
    content.resize(have);
    ::close(fd);
  }
  ::unlink(taken.c_str());
  return content;
}

}  // namespace Tracker
