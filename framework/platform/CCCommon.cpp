/*
 * Routes notice boxes to the platform message box and diagnostics to stderr.
 */
#include "framework/platform/CCCommon.h"

#include <cstdarg>
#include <cstdio>

#include "os/message_box.h"

namespace cocos2d {

void CCMessageBox(const char* msg, const char* title) {
  os::showMessageBox(title ? title : "", msg ? msg : "");
}

void CCLog(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  // Each call ends its own line, so formats need no trailing newline.
  std::fputc('\n', stderr);
}

}  // namespace cocos2d
