#include "os/atomic_file.h"

#include "os/file_lock.h"
#include "os/unique_fd.h"
#include "os/write_all.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <string>
#include <string_view>

namespace os {
namespace {

// A write takes moments; a temporary file untouched for this long is no write in progress.
constexpr std::chrono::seconds kLeftoverAge{3600};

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

// Whether name is one of writeFileAtomically's temporary names: <name>.tmp-<pid>-<number>. The pid is there
// for people looking into the folder; whether the file is left over is told by its lock alone.
bool isTemporaryName(std::string_view name) {
  const std::string_view::size_type mark = name.rfind(kTemporaryMark);
  if (mark == std::string_view::npos || mark == 0) return false;
  const std::string_view rest = name.substr(mark + sizeof kTemporaryMark - 1);
  const std::string_view::size_type dash = rest.find('-');
  long long pid = 0, number = 0;
  return dash != std::string_view::npos && parseDecimal(rest.substr(0, dash), INT_MAX, pid) && pid > 0 &&
         parseDecimal(rest.substr(dash + 1), UINT_MAX, number);
}

// Takes the lock that a writer holds on its temporary file from its creation until the rename, so that the
// clean-up at any start, in whatever process it runs, leaves the file alone. False when a clean-up removed
// the new file before it was locked: it is no longer in the folder and must not be written.
bool lockForWriting(int fd, const std::string& temporary) {
  int locked = 0;
  do locked = lockFile(fd, LOCK_EX);
  while (locked != 0 && errno == EINTR);
  // A file system without locks: the clean-up goes by the file's age instead, which a write never reaches.
  if (locked != 0) return true;
  return namesOpenFile(temporary, fd);
}

// Whether nothing has written to the file st describes for kLeftoverAge.
bool untouchedForLeftoverAge(const struct stat& st) {
  return std::chrono::system_clock::now() - std::chrono::system_clock::from_time_t(st.st_mtim.tv_sec) > kLeftoverAge;
}

// Removes the temporary file name of the folder dirFd when no writer holds it. The lock is taken without
// waiting: a held one means a write in progress. Holding it, the name is checked to still be the locked file
// (its writer may have renamed it meanwhile) and removed before the lock is let go, so a writer that created
// the file but had not locked it yet finds it gone and starts over under another name. Where the file system
// refuses the lock, no writer holds one either, and only the file's age tells a left-over file.
void removeIfUnlocked(int dirFd, const char* name) {
  struct stat st {};
  if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) return;
  UniqueFd file(::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!file.valid() || ::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  if (lockFile(file.get(), LOCK_EX | LOCK_NB) != 0) {
    const bool refused = errno != EWOULDBLOCK && errno != EINTR;
    if (!refused || !untouchedForLeftoverAge(st)) return;
  }
  if (namesOpenFile(name, file.get(), dirFd)) ::unlinkat(dirFd, name, 0);
}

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
    if (isTemporaryName(entry->d_name)) removeIfUnlocked(dirFd, entry->d_name);
  }
  ::closedir(dir);
}

bool writeFileAtomically(const std::string& path, const void* data, size_t size) {
  if (path.empty() || path.back() == '/' || (size > 0 && !data)) return false;
  static std::atomic<unsigned> counter{0};
  std::string temporary;
  UniqueFd file;
  for (int attempt = 0; attempt < 100 && !file.valid(); ++attempt) {
    temporary = temporaryName(path, counter++);
    file = UniqueFd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file.valid() && errno != EEXIST) return false;
    if (file.valid() && !lockForWriting(file.get(), temporary)) file.close();
  }
  if (!file.valid()) return false;
  // The lock belongs to the open file, not to one descriptor: a second descriptor keeps it past the close
  // below (whose result tells whether everything was written) until the rename is done.
  UniqueFd lock(::fcntl(file.get(), F_DUPFD_CLOEXEC, 0));
  bool ok = lock.valid() && writeAll(file.get(), data, size) &&
            ::fsync(file.get()) == 0;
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
