#include "app/data_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <optional>
#include <set>

#include "os/atomic_file.h"
#include "os/move_aside.h"
#include "os/private_folder.h"
#include "os/read_file.h"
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

// The largest size a file's reader accepts: the cap for files read whole, none for those read by their start.
size_t readLimit(DataFileRead readBack) { return readBack == DataFileRead::Whole ? kMaxDataFileSize : SIZE_MAX; }

// Paths of data files whose last read in this run failed part-way. Their reader took them for missing; such
// a file is kept aside like any other unreadable one before its name is written again.
std::mutex g_failedReadsMutex;
std::set<std::string> g_failedReads;

void noteRead(const std::string& path, bool failed) {
  std::lock_guard<std::mutex> lock(g_failedReadsMutex);
  if (failed)
    g_failedReads.insert(path);
  else
    g_failedReads.erase(path);
}

bool lastReadFailed(const std::string& path) {
  std::lock_guard<std::mutex> lock(g_failedReadsMutex);
  return g_failedReads.count(path) > 0;
}

// A file that is there but cannot be read would otherwise read as missing and be replaced by what the program
// writes next; the player's data in it goes to a free name beside it instead. False when it had to move and
// could not, so nothing may be written over it.
bool keepUnreadableAside(const std::string& folder, const std::string& name, DataFileRead readBack) {
  const std::string path = folder + name;
  os::UniqueFd file;
  size_t size = 0;
  const Stored stored = openStored(path, readLimit(readBack), file, size);
  if (stored == Stored::Readable && !lastReadFailed(path)) return true;
  if (stored != Stored::Missing) {
    const std::optional<std::string> aside = os::moveAside(path);
    if (!aside) return false;
    std::fprintf(stderr, "%s could not be read; it is kept as %s\n", path.c_str(), aside->c_str());
  }
  noteRead(path, false);  // what the name holds from now on has not been read
  return true;
}

// The data folder's file name opened as openStored opens it; Missing when the name or the folder is unusable.
// path is the file's path.
Stored openNamed(const std::string& name, size_t maxSize, os::UniqueFd& file, size_t& size, std::string& path) {
  if (!isBareFileName(name)) return Stored::Missing;
  const std::string folder = usableFolder();
  if (folder.empty()) return Stored::Missing;
  path = folder + name;
  return openStored(path, maxSize, file, size);
}

// Reads count bytes (fewer when the file is shorter) from the start of the data folder's file name. False
// (bytes empty) when it is not Readable within maxSize or a read fails.
bool readNamed(const std::string& name, size_t maxSize, size_t count, std::string& bytes) {
  bytes.clear();
  os::UniqueFd file;
  size_t size = 0;
  std::string path;
  if (openNamed(name, maxSize, file, size, path) != Stored::Readable) return false;
  const bool read = os::readUpTo(file.get(), std::min(size, count), bytes);
  noteRead(path, !read);
  return read;
}

}  // namespace

std::string getDataFolder() {
  const std::string folder = usableFolder();
  return folder.empty() ? os::userDataRoot() + kFolderName : folder;
}

bool isDataFolderUsable() { return !usableFolder().empty(); }

bool writeDataFile(const std::string& name, const void* data, size_t size, DataFileRead readBack) {
  if (!isBareFileName(name)) return false;
  const std::string folder = usableFolder();
  return !folder.empty() && keepUnreadableAside(folder, name, readBack) &&
         os::writeFileAtomically(folder + name, data, size);
}

bool readDataFile(const std::string& name, std::string& bytes, size_t maxSize) {
  return readNamed(name, maxSize, SIZE_MAX, bytes);
}

bool readDataFileStart(const std::string& name, std::string& bytes, size_t count) {
  return readNamed(name, readLimit(DataFileRead::Start), count, bytes);
}

void removeInterruptedWrites() {
  const std::string folder = usableFolder();
  if (!folder.empty()) os::removeLeftoverTemporaryFiles(folder);
}
