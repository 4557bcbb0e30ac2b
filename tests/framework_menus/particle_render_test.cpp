// Particles on screen: one batch of quads per system, drawn where the particles are.
#include <gtest/gtest.h>

#include "framework/nodes/CCLayer.h"
#include "framework/nodes/CCScene.h"
#include "framework/particles/CCParticleSystemQuad.h"
#include "framework/render/RenderStats.h"
#include "framework/support/plist_reader.h"
#include "framework/textures/CCTextureCache.h"
#include "tests/framework_menus/particle_fixture.h"
#include "tests/framework_render/render_fixture.h"

using namespace cocos2d;

class ParticleRenderTest : public fixtures::RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        // The constant random source makes particle positions repeatable, so exact pixels can be
        // checked.
        CCParticleSystem::setRandomSource(particle_fixture::noVariance);
    }
    void TearDown() override
    {
        // Clears the source set in SetUp before the fixture tears down, so later tests do not
        // inherit it.
        CCParticleSystem::setRandomSource(nullptr);
        RenderTest::TearDown();
    }
};

TEST_F(ParticleRenderTest, AFileMadeSystemDrawsItsParticlesAsOneBatch)
{
    particle_fixture::Keys keys = particle_fixture::basicKeys();
    // Speed 100 at angle 0 sends each particle right at 100 points per second.
    keys["speed"] = "100";
    keys["angle"] = "0";
    resources.write("burst.plist", particle_fixture::plistText(keys));
    CCParticleSystemQuad* p = CCParticleSystemQuad::create("burst.plist");
    ASSERT_NE(p, nullptr);
    p->setPosition(CCPoint(40, 80));
    for (int i = 0; i < 4; ++i) p->update(0.1f);  // particles at x = 40 + 10, 20, 30 (8 points wide)
    ASSERT_EQ(3u, p->getParticleCount());

    CCScene* scene = CCScene::create();
    scene->addChild(p);
    render::resetRenderStats();
    render(scene);
    const render::RenderStats stats = render::renderStats();
    // All three particles go in one draw: three quads make 6 triangles and 18 vertices, 3 per
    // triangle.
    EXPECT_EQ(1u, stats.draws);
    EXPECT_EQ(6u, stats.triangles);
    EXPECT_EQ(18u, stats.vertices);

    EXPECT_EQ(fixtures::Pixel({255, 255, 255, 255}), pixel(70, 80)) << "the oldest particle";
    EXPECT_EQ(fixtures::Pixel({255, 255, 255, 255}), pixel(50, 80));
    // The newest particle is centred at x = 50 and 8 points wide, covering 46..54, so x = 40 stays
    // black.
    EXPECT_EQ(fixtures::Pixel({0, 0, 0, 255}), pixel(40, 80)) << "none left at the emitter";
    // y = 100 is above every 8-point particle centred on y = 80.
    EXPECT_EQ(fixtures::Pixel({0, 0, 0, 255}), pixel(60, 100));
}

TEST_F(ParticleRenderTest, ParticlesKeepTheirPlaceInAScaledLayerWhileTheEmitterMoves)
{
    // The game's arrangement: content scaled to half size about the window centre, the game layer inside it.
    CCScene* scene = CCScene::create();
    CCLayer* content = CCLayer::create();
    content->setScale(0.5f);
    scene->addChild(content);
    CCNode* layer = CCNode::create();
    content->addChild(layer);
    // A null file name gives no system.
    CCParticleSystemQuad* p = CCParticleSystemQuad::create(nullptr);
    EXPECT_EQ(nullptr, p);

    particle_fixture::Keys keys = particle_fixture::basicKeys();
    keys["startParticleSize"] = "12";
    resources.write("still.plist", particle_fixture::plistText(keys));
    p = CCParticleSystemQuad::create("still.plist");
    ASSERT_NE(p, nullptr);
    // With the layer as reference node, free particles are kept in the layer's space instead of
    // following the emitter.
    p->setReferenceNode(layer);
    p->setPosition(CCPoint(40, 80));  // in the layer: the window point (70, 80)
    layer->addChild(p);
    // Speed is 0, so the one particle stays where the emitter was.
    for (int i = 0; i < 2; ++i) p->update(0.1f);
    ASSERT_EQ(1u, p->getParticleCount());
    render(scene);
    EXPECT_EQ(fixtures::Pixel({255, 255, 255, 255}), pixel(70, 80));

    p->setPosition(CCPoint(160, 120));  // the emitter flies off (window point (130, 100))
    render(scene);
    EXPECT_EQ(fixtures::Pixel({255, 255, 255, 255}), pixel(70, 80)) << "the particle stayed where it was emitted";
    // The emitter draws nothing of its own at its new window point; only particles are drawn.
    EXPECT_EQ(fixtures::Pixel({0, 0, 0, 255}), pixel(130, 100));
}
