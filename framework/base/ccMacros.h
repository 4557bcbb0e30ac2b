/*
 * Provides the namespace wrappers, null-tolerant retain, release and delete helpers, assertion and
 * logging macros, the two-phase create pattern and small math helpers. CCAssert only reports
 * through ccReportAssert and never stops the program. CCLOG, CCLOGINFO and CCLOGWARN compile to
 * nothing unless COCOS2D_DEBUG is above zero, while CCLOGERROR always logs.
 */
#pragma once
// Namespace, lifetime and logging macros of the framework.

#include <cmath>
#include <cstdlib>

#include "framework/platform/CCCommon.h"

#define NS_CC_BEGIN namespace cocos2d {
#define NS_CC_END }
#define USING_NS_CC using namespace cocos2d

#ifndef CC_DLL
#define CC_DLL
#endif

#define CC_UNUSED_PARAM(unusedparam) (void)(unusedparam)
// The break leaves the innermost enclosing loop or switch, so this is used inside a do/while(0) or
// a loop.
#define CC_BREAK_IF(cond) \
    if (cond) break

// Deleting a null pointer does nothing in C++, and the pointer is reset afterwards, so a second
// use is harmless.
#define CC_SAFE_DELETE(p) \
    do { delete (p); (p) = nullptr; } while (0)
#define CC_SAFE_DELETE_ARRAY(p) \
    do { delete[] (p); (p) = nullptr; } while (0)
#define CC_SAFE_FREE(p) \
    do { if (p) { std::free(p); (p) = nullptr; } } while (0)
// Unlike CC_SAFE_RELEASE_NULL, this leaves p unchanged, so the caller must not use p again unless
// it holds another reference.
#define CC_SAFE_RELEASE(p) \
    do { if (p) { (p)->release(); } } while (0)
#define CC_SAFE_RELEASE_NULL(p) \
    do { if (p) { (p)->release(); (p) = nullptr; } } while (0)
#define CC_SAFE_RETAIN(p) \
    do { if (p) { (p)->retain(); } } while (0)

namespace cocos2d {
// Reports a failed assertion without stopping the program: release builds must keep running.
void ccReportAssert(const char* condition, const char* message, const char* file, int line);
}  // namespace cocos2d

// The condition is evaluated once and stringized for the report, and execution continues after a
// failure.
#define CCAssert(cond, msg)                                                        \
    do {                                                                           \
        if (!(cond)) ::cocos2d::ccReportAssert(#cond, (msg), __FILE__, __LINE__);  \
    } while (0)

#if defined(COCOS2D_DEBUG) && COCOS2D_DEBUG > 0
#define CCLOG(format, ...) ::cocos2d::CCLog(format, ##__VA_ARGS__)
#define CCLOGINFO(format, ...) ::cocos2d::CCLog(format, ##__VA_ARGS__)
#define CCLOGWARN(format, ...) ::cocos2d::CCLog(format, ##__VA_ARGS__)
#else
#define CCLOG(...) do { } while (0)
#define CCLOGINFO(...) do { } while (0)
#define CCLOGWARN(...) do { } while (0)
#endif
#define CCLOGERROR(format, ...) ::cocos2d::CCLog(format, ##__VA_ARGS__)

// The usual two-phase construction: allocate, init, then autorelease, or delete when init failed.
#define CREATE_FUNC(__TYPE__)                \
    static __TYPE__* create()                \
    {                                        \
        __TYPE__* pRet = new __TYPE__();     \
        if (pRet->init()) {                  \
            pRet->autorelease();             \
            return pRet;                     \
        }                                    \
        delete pRet;                         \
        return nullptr;                      \
    }

#define CC_DEGREES_TO_RADIANS(__ANGLE__) ((__ANGLE__) * 0.01745329252f)
#define CC_RADIANS_TO_DEGREES(__ANGLE__) ((__ANGLE__) * 57.29577951f)
// Covers -1 to 1 inclusive: rand() equal to RAND_MAX gives 2 * 1 - 1 = 1, and 0 gives -1.
#define CCRANDOM_MINUS1_1() ((2.0f * ((float)std::rand() / RAND_MAX)) - 1.0f)
#define CCRANDOM_0_1() ((float)std::rand() / RAND_MAX)
#define CC_SWAP(x, y, type) \
    do { type temp = (x); (x) = (y); (y) = temp; } while (0)

#ifndef MIN
#define MIN(x, y) (((x) > (y)) ? (y) : (x))
#endif
#ifndef MAX
#define MAX(x, y) (((x) < (y)) ? (y) : (x))
#endif

