// Transitions on screen: halfway through, the picture is neither the old scene nor the new one; at the end it
// is exactly the new one.
#include <gtest/gtest.h>

#include "framework/base/CCAutoreleasePool.h"
#include "framework/director/CCDirector.h"
#include "framework/nodes/CCScene.h"
#include "framework/render/RenderStats.h"
#include "framework/sprites/CCLayerColor.h"
#include "tests/framework_menus/transition_table.h"
#include "tests/framework_render/render_fixture.h"

using namespace cocos2d;

namespace {

CCScene* colourScene(GLubyte r, GLubyte g, GLubyte b)
{
    CCScene* scene = CCScene::create();
    scene->addChild(CCLayerColor::create(ccc4(r, g, b, 255)));
    return scene;
}

size_t differingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    size_t n = 0;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
        if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) ++n;
    return n;
}

class TransitionRenderTest : public fixtures::RenderTest {
protected:
    void TearDown() override
    {
        director()->end();
        director()->mainLoop(0);
        RenderTest::TearDown();
    }
    static CCDirector* director() { return CCDirector::sharedDirector(); }
};

}  // namespace

TEST_F(TransitionRenderTest, MidwayDiffersFromBothEndsAndTheEndShowsTheNewScene)
{
    CCScene* first = colourScene(255, 0, 0);
    director()->runWithScene(first);
    director()->mainLoop(0);
    render(first);
    const std::vector<uint8_t> red = frame;
    const size_t enough = kWidth * kHeight / 100;

    for (const auto& entry : transition_table::all()) {
        SCOPED_TRACE(entry.name);
        // Each round goes from a red scene to a blue one.
        CCScene* from = colourScene(255, 0, 0);
        director()->replaceScene(from);
        director()->mainLoop(0);
        CCScene* to = colourScene(0, 0, 255);
        render(to);
        const std::vector<uint8_t> blue = frame;

        director()->replaceScene(entry.make(1.0f, to));
        director()->mainLoop(0);
        director()->mainLoop(0.1f);  // the actions' clocks start
        director()->mainLoop(0.25f);  // a quarter of the way: frames longer than that are cut anyway
        render(director()->getRunningScene());
        EXPECT_GE(differingPixels(frame, red), enough) << "midway differs from the old scene";
        EXPECT_GE(differingPixels(frame, blue), enough) << "midway differs from the new scene";

        for (int i = 0; i < 12; ++i) director()->mainLoop(0.1f);
        ASSERT_EQ(to, director()->getRunningScene());
        render(to);
        EXPECT_EQ(0u, differingPixels(frame, blue)) << "the new scene, undisturbed";
        CCPoolManager::sharedPoolManager()->pop();
    }
}

TEST_F(TransitionRenderTest, TileGridsCountAsQuads)
{
    director()->runWithScene(colourScene(255, 0, 0));
    director()->mainLoop(0);
    director()->replaceScene(CCTransitionTurnOffTiles::create(1.0f, colourScene(0, 0, 255)));
    director()->mainLoop(0);
    director()->mainLoop(0.1f);
    render::resetRenderStats();
    render(director()->getRunningScene());
    // Two colour layers (2 triangles, 4 vertices each) and the old scene's grid: 15 x 12 tiles for 200 x 160.
    const render::RenderStats stats = render::renderStats();
    EXPECT_EQ(2u * 2 + 180 * 2, stats.triangles);
    EXPECT_EQ(2u * 4 + 180 * 6, stats.vertices);
}
