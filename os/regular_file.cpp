#include "os/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace os {

UniqueFd openRegularFile(const std::string& path, int flags, mode_t mode) {
  if (path.empty()) return UniqueFd();
  UniqueFd file(::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode));
  if (!file.valid()) return file;
  struct stat info {};
  if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return UniqueFd();
  const int status = ::fcntl(file.get(), F_GETFL);
  if (status < 0 || ::fcntl(file.get(), F_SETFL, status & ~O_NONBLOCK) != 0) return UniqueFd();
  return file;
}

}  // namespace os
