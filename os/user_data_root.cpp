#include "os/user_data_root.h"

#include <cstdlib>

namespace os {
namespace {

// Relative values are ignored: they would make the folder depend on where the program was started.
const char* absoluteEnv(const char* name) {
  const char* v = std::getenv(name);
  return (v && v[0] == '/') ? v : nullptr;
}

std::string withSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

}  // namespace

std::string userDataRoot() {
  if (const char* xdg = absoluteEnv("XDG_DATA_HOME")) return withSlash(xdg);
  if (const char* home = absoluteEnv("HOME")) return withSlash(home) + ".local/share/";
  if (const char* tmp = absoluteEnv("TMPDIR")) return withSlash(tmp);
  return "/tmp/";
}

}  // namespace os
