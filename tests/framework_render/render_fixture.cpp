/*
 * Gives rendering tests a scratch resource folder and a 200×160 GL view attached to the director.
 * render() draws a node and copies the frame into frame, and pixel() and litPixels() read that
 * buffer, so they need a prior render(). TearDown empties the texture cache, drains the
 * autorelease pool and purges the view.
 */
#include "tests/framework_render/render_fixture.h"

#include <fstream>

#include "framework/base/CCAutoreleasePool.h"
#include "framework/director/CCDirector.h"
#include "framework/platform/CCFileUtils.h"
#include "framework/render/Renderer.h"
#include "framework/textures/CCTextureCache.h"
#include "tests/framework_render/image_fixtures.h"

namespace fixtures {

ResourceFolder::ResourceFolder() { cocos2d::CCFileUtils::sharedFileUtils()->setResourceFolder(m_dir.path()); }

ResourceFolder::~ResourceFolder() { cocos2d::CCFileUtils::sharedFileUtils()->setResourceFolder(""); }

void ResourceFolder::write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    writeFile(file(name), bytes);
}

void ResourceFolder::write(const std::string& name, const std::string& text) const {
    std::ofstream(file(name), std::ios::binary) << text;
}

void RenderTest::SetUp() {
    view = cocos2d::CCEGLView::sharedOpenGLView();
    ASSERT_NE(view, nullptr) << "no GL window (run under xvfb-run)";
    view->setFrameSize(kWidth, kHeight);
    cocos2d::CCDirector::sharedDirector()->setOpenGLView(view);
}

void RenderTest::TearDown() {
    cocos2d::CCTextureCache::sharedTextureCache()->removeAllTextures();
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
    cocos2d::CCEGLView::purgeSharedOpenGLView();
}

void RenderTest::render(cocos2d::CCNode* node) {
    auto& renderer = cocos2d::render::Renderer::instance();
    view->beginFrame();
    node->visit();
    frame = renderer.readPixels(0, 0, kWidth, kHeight);
    renderer.endFrame();
}

Pixel RenderTest::pixel(int x, int y) const {
    // Each pixel is four bytes and each row holds kWidth pixels, so pixel(2, 1) starts at (1·200 +
    // 2)·4 = 808. There is no bounds check, so x and y must lie inside the frame.
    const size_t i = (static_cast<size_t>(y) * kWidth + x) * 4;
    return {frame[i], frame[i + 1], frame[i + 2], frame[i + 3]};
}

int RenderTest::litPixels(int x0, int y0, int x1, int y1, int threshold) const {
    int lit = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Pixel p = pixel(x, y);
            // This is the integer mean of red, green and blue: 90, 60 and 30 average to 60, which
            // is not above the default threshold of 60.
            if ((p[0] + p[1] + p[2]) / 3 > threshold) ++lit;
        }
    return lit;
}

}  // namespace fixtures
