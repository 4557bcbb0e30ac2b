/*
 * Holds one guard pointer. requestWindowClose ends the director unless that guard takes the close,
 * and a clear with a different pointer leaves the current guard in place.
 */
#include "app/window_close_guard.h"

#include "framework/director/CCDirector.h"

namespace {
IWindowCloseGuard* g_guard = nullptr;
}  // namespace

void setWindowCloseGuard(IWindowCloseGuard* guard) { g_guard = guard; }

void clearWindowCloseGuard(IWindowCloseGuard* guard) {
  if (g_guard == guard) g_guard = nullptr;
}

void requestWindowClose() {
  if (g_guard && g_guard->holdWindowClose()) return;
  cocos2d::CCDirector::sharedDirector()->end();
}
