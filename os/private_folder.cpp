#include "os/private_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace os {
namespace {

bool makeFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST) return true;
  if (errno != ENOENT) return false;
  // A parent is missing (a fresh home without ~/.local/share): create the chain, private like the leaf.
  std::string::size_type slash = path.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return false;
  if (!makeFolder(path.substr(0, slash))) return false;
  return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

bool ensurePrivateFolder(const std::string& path) {
  if (path.empty()) return false;
  std::string folder = path;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (!makeFolder(folder)) return false;
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace os
