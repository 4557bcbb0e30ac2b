#include "app/data_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "os/atomic_file.h"
#include "os/private_folder.h"
#include "os/regular_file.h"
#include "os/unique_fd.h"
#include "os/user_data_root.h"

namespace {

const char kFolderName[] = "ostrevale-brelloquin_free/";

bool isBareFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

// The folder when it is usable; empty (after one warning) when not.
std::string usableFolder() {
  const std::string folder = os::userDataRoot() + kFolderName;
  if (os::ensurePrivateFolder(folder)) return folder;
  static bool warned = false;
  if (!warned) {
    warned = true;
    std::fprintf(stderr, "%s is not a private folder of this user; settings and highscores are not kept\n",
                 folder.c_str());
  }
  return {};
}

enum class Stored { Missing, Readable, Unreadable };

// Opens a data file for reading: only a regular file (no symlink, nothing that could block) of at most maxSize
// bytes is Readable, and then file holds it open and size is its size.
Stored openStored(const std::string& path, size_t maxSize, os::UniqueFd& file, size_t& size) {
  file = os::openRegularFile(path, O_RDONLY);
  struct stat st {};
  if (!file.valid()) return ::lstat(path.c_str(), &st) != 0 ? Stored::Missing : Stored::Unreadable;
  if (::fstat(file.get(), &st) != 0 || static_cast<unsigned long long>(st.st_size) > maxSize) {
    file.close();
    return Stored::Unreadable;
  }
  size = static_cast<size_t>(st.st_size);
  return Stored::Readable;
}

// A file that is there but cannot be read would otherwise read as missing and be replaced by what the program
// writes next; the player's data in it goes to a free name beside it instead. False when it had to move and
// could not, so nothing may be written over it.
bool keepUnreadableAside(const std::string& folder, const std::string& name) {
  os::UniqueFd file;
  size_t size = 0;
  if (openStored(folder + name, kMaxDataFileSize, file, size) != Stored::Unreadable) return true;
  for (int attempt = 1; attempt <= 100; ++attempt) {
    std::string aside = name + ".unreadable";
    if (attempt > 1) aside += "-" + std::to_string(attempt);
    if (os::renameWithoutReplacing(folder + name, folder + aside)) {
      std::fprintf(stderr, "%s%s could not be read; it is kept as %s\n", folder.c_str(), name.c_str(),
                   aside.c_str());
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

// The data folder's file name opened as openStored opens it; Missing when the name or the folder is unusable.
Stored openNamed(const std::string& name, size_t maxSize, os::UniqueFd& file, size_t& size) {
  if (!isBareFileName(name)) return Stored::Missing;
  const std::string folder = usableFolder();
  if (folder.empty()) return Stored::Missing;
  return openStored(folder + name, maxSize, file, size);
}

// Reads up to count bytes from the start of an open file into bytes (fewer when the file is shorter).
void readStart(int fd, std::string& bytes, size_t count) {
  bytes.resize(count);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  bytes.resize(done);
}

}  // namespace

std::string getDataFolder() {
  const std::string folder = usableFolder();
  return folder.empty() ? os::userDataRoot() + kFolderName : folder;
}

bool isDataFolderUsable() { return !usableFolder().empty(); }

bool writeDataFile(const std::string& name, const void* data, size_t size) {
  if (!isBareFileName(name)) return false;
  const std::string folder = usableFolder();
  return !folder.empty() && keepUnreadableAside(folder, name) && os::writeFileAtomically(folder + name, data, size);
}

bool readDataFile(const std::string& name, std::string& bytes, size_t maxSize) {
  bytes.clear();
  os::UniqueFd file;
  size_t size = 0;
  if (openNamed(name, maxSize, file, size) != Stored::Readable) return false;
  readStart(file.get(), bytes, size);
  return true;
}

bool readDataFileStart(const std::string& name, std::string& bytes, size_t count) {
  bytes.clear();
  os::UniqueFd file;
  size_t size = 0;
  if (openNamed(name, SIZE_MAX, file, size) != Stored::Readable) return false;
  readStart(file.get(), bytes, std::min(size, count));
  return true;
}

void removeInterruptedWrites() {
  const std::string folder = usableFolder();
  if (!folder.empty()) os::removeLeftoverTemporaryFiles(folder);
}
