#include "app/data_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "os/atomic_file.h"
#include "os/private_folder.h"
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

}  // namespace

std::string getDataFolder() {
  const std::string folder = usableFolder();
  return folder.empty() ? os::userDataRoot() + kFolderName : folder;
}

bool isDataFolderUsable() { return !usableFolder().empty(); }

bool writeDataFile(const std::string& name, const void* data, size_t size) {
  if (!isBareFileName(name)) return false;
  const std::string folder = usableFolder();
  return !folder.empty() && os::writeFileAtomically(folder + name, data, size);
}

bool readDataFile(const std::string& name, std::string& bytes, size_t maxSize) {
  bytes.clear();
  if (!isBareFileName(name)) return false;
  const std::string folder = usableFolder();
  if (folder.empty()) return false;
  os::UniqueFd file(::open((folder + name).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!file.valid()) return false;
  struct stat st {};
  if (::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode) || static_cast<unsigned long long>(st.st_size) > maxSize)
    return false;
  bytes.resize(static_cast<size_t>(st.st_size));
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::read(file.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  bytes.resize(done);
  return true;
}
