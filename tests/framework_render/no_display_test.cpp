#include <gtest/gtest.h>

#include "framework/platform/CCEGLView.h"
#include "tests/foundation/test_support.h"

using namespace cocos2d;

// Without a display no GL context can be made: the view is null, so the program can say it cannot run.
TEST(NoDisplay, SharedViewIsNull) {
    test_support::ScopedEnv display("DISPLAY", std::nullopt);
    test_support::ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
    test_support::ScopedEnv driver("SDL_VIDEODRIVER", std::string("x11"));
    EXPECT_EQ(CCEGLView::sharedOpenGLView(), nullptr);
}
