#include "os/atomic_file.h"

#include "os/unique_fd.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <string>
#include <string_view>

namespace os {
namespace {

bool writeAll(int fd, const unsigned char* data, size_t size) {
  while (size > 0) {
    ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

std::string folderOf(const std::string& path) {
  std::string::size_type slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

const char kTemporaryMark[] = ".tmp-";

std::string temporaryName(const std::string& path, unsigned number) {
  return path + kTemporaryMark + std::to_string(::getpid()) + "-" + std::to_string(number);
}

// The decimal number text spells, when it fits; false for anything else (empty, signs, other characters).
bool parseDecimal(std::string_view text, long long limit, long long& value) {
  if (text.empty()) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
    if (value > limit) return false;
  }
  return true;
}

// The process that made the temporary file name, or 0 when name is not one of ours.
pid_t writerOfTemporaryName(std::string_view name) {
  const std::string_view::size_type mark = name.rfind(kTemporaryMark);
  if (mark == std::string_view::npos || mark == 0) return 0;
  const std::string_view rest = name.substr(mark + sizeof kTemporaryMark - 1);
  const std::string_view::size_type dash = rest.find('-');
  long long pid = 0, number = 0;
  if (dash == std::string_view::npos || !parseDecimal(rest.substr(0, dash), INT_MAX, pid) ||
      !parseDecimal(rest.substr(dash + 1), UINT_MAX, number))
    return 0;
  return static_cast<pid_t>(pid);
}

bool isRunning(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

}  // namespace

bool renameWithoutReplacing(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without no-replace renames: check first; only this program writes in its folders.
  struct stat st {};
  if (::lstat(to.c_str(), &st) == 0) {
    errno = EEXIST;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
}

void removeLeftoverTemporaryFiles(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const int dirFd = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    const pid_t writer = writerOfTemporaryName(entry->d_name);
    // pid 0 would ask about our own process group; such a name is none of ours anyway.
    if (writer <= 0 || writer == ::getpid() || isRunning(writer)) continue;
    struct stat st {};
    if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    ::unlinkat(dirFd, entry->d_name, 0);
  }
  ::closedir(dir);
}

bool writeFileAtomically(const std::string& path, const void* data, size_t size) {
  if (path.empty() || path.back() == '/' || (size > 0 && !data)) return false;
  static std::atomic<unsigned> counter{0};
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = temporaryName(path, counter++);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  UniqueFd file(fd);
  bool ok = writeAll(file.get(), static_cast<const unsigned char*>(data), size) && ::fsync(file.get()) == 0;
  ok = file.close() && ok;
  if (ok && ::rename(temporary.c_str(), path.c_str()) == 0) {
    // Make the rename itself durable; failing here does not undo a completed replacement.
    UniqueFd folder(::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0) ::fsync(folder.get());
    return true;
  }
  ::unlink(temporary.c_str());
  return false;
}

}  // namespace os
