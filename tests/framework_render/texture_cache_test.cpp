/*
 * Checks that the shared texture cache loads a file once and returns null for a missing or
 * unreadable file. It also checks that removeAllTextures drops only the cache's references, so a
 * retained sprite keeps its texture while later loads build a new one from the file.
 */
#include <gtest/gtest.h>

#include "framework/base/CCAutoreleasePool.h"
#include "framework/sprites/CCSprite.h"
#include "framework/textures/CCTextureCache.h"
#include "tests/framework_render/image_fixtures.h"
#include "tests/framework_render/render_fixture.h"

using namespace cocos2d;

TEST(TextureCache, LoadsOnceAndDropsOnlyItsOwnReferences) {
    fixtures::ResourceFolder res;
    res.write("a.png", fixtures::encodePng(6, 4, fixtures::solidRgba(6, 4, 1, 2, 3, 255)));
    // A valid PNG signature followed by junk must fail to decode.
    res.write("broken.png", std::string("\x89PNG\r\n\x1a\n garbage"));
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    CCTexture2D* first = cache->addImage("a.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPixelsWide(), 6u);
    EXPECT_EQ(first->getContentSize().height, 4);
    EXPECT_EQ(cache->addImage("a.png"), first);
    EXPECT_EQ(cache->addImage("missing.png"), nullptr);
    EXPECT_EQ(cache->addImage("broken.png"), nullptr);

    CCSprite* sprite = CCSprite::create("a.png");
    ASSERT_NE(sprite, nullptr);
    sprite->retain();
    cache->removeAllTextures();
    EXPECT_EQ(cache->textureCount(), 0u);
    EXPECT_EQ(sprite->getTexture(), first) << "a live sprite keeps its texture";
    EXPECT_EQ(first->getPixelsWide(), 6u);
    CCTexture2D* again = cache->addImage("a.png");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, first) << "later loads read the file again";
    sprite->release();
    cache->removeAllTextures();
    // Drains objects autoreleased during the test, including the sprite from create().
    CCPoolManager::sharedPoolManager()->pop();
}
