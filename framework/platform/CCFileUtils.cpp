#include "framework/platform/CCFileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <vector>

#include "framework/platform/CCCommon.h"
#include "framework/support/zip_reader.h"
#include "os/executable_path.h"
#include "os/unique_fd.h"

namespace cocos2d {
namespace {

// Reads a loose file whole. Only regular files up to the cap are read (a directory opens fine on Linux and
// reports a nonsense size); the size is what was actually read, in case the file changes meanwhile.
unsigned char* readLooseFile(const char* name, unsigned long* size) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer.
  os::UniqueFd file(::open(name, O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!file.valid()) return nullptr;
  const int fd = file.get();
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 ||
      static_cast<unsigned long long>(st.st_size) > kMaxLooseFileSize)
    return nullptr;
  const size_t expected = static_cast<size_t>(st.st_size);
  // One spare byte: an empty file still yields an array, and growth past the stat size is noticed.
  std::unique_ptr<unsigned char[]> bytes(new unsigned char[expected + 1]);
  size_t done = 0;
  while (done < expected + 1) {
    ssize_t n = ::read(fd, bytes.get() + done, expected + 1 - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return nullptr;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  if (done > expected) return nullptr;  // grew while being read: no consistent image
  *size = done;
  return bytes.release();
}

bool isRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A running executable cannot be rewritten (and a replaced one is a new file), so the program's own archive is
// opened and indexed once.
ZipArchive& ownArchive() {
  static ZipArchive archive(os::executablePath());
  return archive;
}

std::string currentFolder() {
  std::vector<char> buffer(4096);
  while (!::getcwd(buffer.data(), buffer.size())) {
    if (errno != ERANGE || buffer.size() > (1u << 20)) return {};
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

}  // namespace

CCFileUtils* CCFileUtils::sharedFileUtils() {
  static CCFileUtils instance;
  return &instance;
}

unsigned char* CCFileUtils::getFileData(const char* name, const char* /*mode*/, unsigned long* size) {
  unsigned long ignored = 0;
  if (!size) size = &ignored;
  *size = 0;
  if (!name) return nullptr;

  ZipEntryData entry = archivePath_.empty() ? ownArchive().read(name) : readZipEntry(archivePath_, name);
  if (entry.found) {
    *size = entry.size;
    return entry.bytes.release();
  }
  if (unsigned char* bytes = readLooseFile(name, size)) return bytes;

  *size = 0;
  if (popupNotify_) {
    const std::string text = std::string("Get data from file(") + name + ") failed!";
    CCMessageBox(text.c_str(), "Notification");
  }
  return nullptr;
}

unsigned char* CCFileUtils::getFileDataFromZip(const char* zipPath, const char* name, unsigned long* size) {
  unsigned long ignored = 0;
  if (!size) size = &ignored;
  *size = 0;
  if (!zipPath || !name) return nullptr;
  ZipEntryData entry = readZipEntry(zipPath, name);
  if (!entry.found) return nullptr;
  *size = entry.size;
  return entry.bytes.release();
}

std::string CCFileUtils::fullPathForFilename(const char* name) {
  if (!name || !*name) return {};
  if (name[0] == '/') return name;
  std::string folder = resourceFolder_.empty() ? currentFolder() : resourceFolder_;
  if (folder.empty()) return name;
  if (folder.back() != '/') folder += '/';
  const std::string candidate = folder + name;
  return isRegularFile(candidate) ? candidate : std::string(name);
}

std::string CCFileUtils::fullPathFromRelativeFile(const char* relativeFile, const char* pathOfFile) {
  if (!relativeFile) return {};
  if (relativeFile[0] == '/' || !pathOfFile) return relativeFile;
  const std::string base = pathOfFile;
  const std::string::size_type slash = base.find_last_of('/');
  if (slash == std::string::npos) return relativeFile;
  return base.substr(0, slash + 1) + relativeFile;
}

void CCFileUtils::setResourceFolder(const std::string& folder) {
  if (folder.empty() || folder[0] == '/') {
    resourceFolder_ = folder;
    return;
  }
  const std::string cwd = currentFolder();
  resourceFolder_ = cwd.empty() ? folder : cwd + "/" + folder;
}

}  // namespace cocos2d
