#include "framework/base/ccMacros.h"

#include <cstdarg>
#include <cstdio>

namespace cocos2d {

void CCLog(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
}

void ccReportAssert(const char* condition, const char* message, const char* file, int line)
{
    std::fprintf(stderr, "Assert failed: %s (%s) at %s:%d\n", message ? message : "", condition, file, line);
}

}  // namespace cocos2d
