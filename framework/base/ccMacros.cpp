/*
 * Prints each failed assertion to stderr, with an empty message when none was given.
 */
#include "framework/base/ccMacros.h"

#include <cstdio>

namespace cocos2d {

void ccReportAssert(const char* condition, const char* message, const char* file, int line)
{
    std::fprintf(stderr, "Assert failed: %s (%s) at %s:%d\n", message ? message : "", condition, file, line);
}

}  // namespace cocos2d
