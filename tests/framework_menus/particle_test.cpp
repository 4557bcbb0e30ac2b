// Particle systems made from property lists: the keys they read, emission and ageing, the free position
// type with a reference node, self-removal, and descriptions that must not make a system.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "framework/particles/CCParticleSystemQuad.h"
#include "framework/support/plist_reader.h"
#include "framework/textures/CCTextureCache.h"
#include "tests/framework_core/framework_fixture.h"
#include "tests/framework_menus/particle_fixture.h"
#include "tests/framework_render/image_fixtures.h"
#include "tests/framework_render/render_fixture.h"

USING_NS_CC;
using particle_fixture::Keys;

namespace {

CCParticleSystemQuad* make(const Keys& keys)
{
    // The text goes through the same plist parser used for files, so keys are read as a file would
    // give them.
    const std::string text = particle_fixture::plistText(keys);
    CCDictionary* dict = plistDictionaryFromBytes((const unsigned char*)text.data(), text.size());
    // Text that does not parse gives no system.
    if (!dict) return nullptr;
    CCParticleSystemQuad* system = CCParticleSystemQuad::createWithDictionary(dict);
    // The release balances the reference the parser returned; the system has been made by then.
    dict->release();
    return system;
}

class ParticleTest : public fwtest::StageTest {
protected:
    void SetUp() override
    {
        StageTest::SetUp();
        CCParticleSystem::setRandomSource(particle_fixture::noVariance);
    }
    void TearDown() override
    {
        CCParticleSystem::setRandomSource(nullptr);
        // Emptying the cache keeps textures stored under names such as "missing.png" from carrying
        // into later tests.
        CCTextureCache::sharedTextureCache()->removeAllTextures();
        StageTest::TearDown();
    }
    // Holds the files a test writes, such as spark.png, where they are found by name.
    fixtures::ResourceFolder resources;
};

}  // namespace

TEST_F(ParticleTest, ReadsEveryKeyOfTheDescription)
{
    Keys keys = particle_fixture::basicKeys();
    // "12,5" and "1,5" use a decimal comma and are read as 12.5 and 1.5.
    keys.insert({{"angleVariance", "12,5"}, {"particleLifespanVariance", "0.25"},
                 {"startColorVarianceRed", "0.1"}, {"finishColorVarianceAlpha", "0.2"},
                 {"startParticleSizeVariance", "2"}, {"finishParticleSizeVariance", "3"}, {"sourcePositionx", "30"},
                 {"sourcePositiony", "40"}, {"sourcePositionVariancex", "5"}, {"sourcePositionVariancey", "6"},
                 {"rotationStart", "10"}, {"rotationStartVariance", "11"}, {"rotationEnd", "20"},
                 {"rotationEndVariance", "21"}, {"gravityx", "1,5"}, {"gravityy", "-9"}, {"speedVariance", "7"},
                 {"radialAcceleration", "3"}, {"radialAccelVariance", "4"}, {"tangentialAcceleration", "5"},
                 {"tangentialAccelVariance", "6"}, {"rotationIsDir", "true"}});
    // insert keeps what basicKeys set, so these are assigned.
    keys["duration"] = "2,25";
    keys["finishColorRed"] = "0.5";
    // Emission rate is maxParticles divided by particleLifespan: 200 / 0.5 = 400.
    keys["maxParticles"] = "200";
    keys["particleLifespan"] = "0,5";
    // 770 with 1 is not the premultiplied pair, so opacityModifyRGB stays false.
    keys["blendFuncSource"] = "770";
    keys["blendFuncDestination"] = "1";
    CCParticleSystemQuad* p = make(keys);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(200u, p->getTotalParticles());
    EXPECT_FLOAT_EQ(12.5f, p->getAngleVar());
    EXPECT_FLOAT_EQ(2.25f, p->getDuration());
    EXPECT_FLOAT_EQ(0.5f, p->getLife());
    EXPECT_FLOAT_EQ(400.0f, p->getEmissionRate()) << "maxParticles / particleLifespan";
    EXPECT_EQ(770u, p->getBlendFunc().src);
    EXPECT_EQ(1u, p->getBlendFunc().dst);
    EXPECT_FALSE(p->isOpacityModifyRGB());
    EXPECT_FLOAT_EQ(0.1f, p->getStartColorVar().r);
    EXPECT_FLOAT_EQ(0.5f, p->getEndColor().r);
    EXPECT_FLOAT_EQ(0.2f, p->getEndColorVar().a);
    EXPECT_FLOAT_EQ(3.0f, p->getEndSizeVar());
    EXPECT_EQ(CCPoint(30, 40), p->getPosition()) << "the source position places the node";
    EXPECT_EQ(CCPoint(5, 6), p->getPosVar());
    EXPECT_FLOAT_EQ(21.0f, p->getEndSpinVar());
    EXPECT_EQ(CCPoint(1.5f, -9), p->getGravity());
    EXPECT_FLOAT_EQ(7.0f, p->getSpeedVar());
    EXPECT_FLOAT_EQ(4.0f, p->getRadialAccelVar());
    EXPECT_FLOAT_EQ(6.0f, p->getTangentialAccelVar());
    EXPECT_TRUE(p->getRotationIsDir());
    // No key here sets a position type, and the system comes out free.
    EXPECT_EQ(kCCPositionTypeFree, p->getPositionType());
    EXPECT_NE(nullptr, p->getTexture());

    Keys radius = particle_fixture::basicKeys();
    radius.insert({{"maxRadius", "100"}, {"maxRadiusVariance", "10"}, {"minRadius", "5"},
                   {"rotatePerSecond", "90"}, {"rotatePerSecondVariance", "9"}});
    // Emitter type 1 selects radius mode; maxRadius and minRadius become the start and end radius.
    radius["emitterType"] = "1";
    CCParticleSystemQuad* r = make(radius);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(kCCParticleModeRadius, r->getEmitterMode());
    EXPECT_FLOAT_EQ(100.0f, r->getStartRadius());
    EXPECT_FLOAT_EQ(10.0f, r->getStartRadiusVar());
    EXPECT_FLOAT_EQ(5.0f, r->getEndRadius());
    EXPECT_FLOAT_EQ(90.0f, r->getRotatePerSecond());
    EXPECT_FLOAT_EQ(9.0f, r->getRotatePerSecondVar());
    // These keys keep the 1 / 771 blend, and with the embedded texture the system uses
    // premultiplied colour.
    EXPECT_TRUE(r->isOpacityModifyRGB()) << "premultiplied texture with the premultiplied blend";
}

TEST_F(ParticleTest, TextureComesFromTheFileFirstThenFromTheEmbeddedData)
{
    resources.write("spark.png", fixtures::encodePng(6, 6, fixtures::solidRgba(6, 6, 255, 0, 0, 255)));
    Keys keys = particle_fixture::basicKeys();
    keys["textureFileName"] = "some/folder/spark.png";  // folders are dropped with no base folder
    CCParticleSystemQuad* fromFile = make(keys);
    ASSERT_NE(fromFile, nullptr);
    // The 6-pixel file texture wins although the description also embeds the 4-pixel image.
    EXPECT_EQ(6u, fromFile->getTexture()->getPixelsWide());

    keys["textureFileName"] = "missing.png";
    // With no file found, the embedded 4-pixel white PNG is decoded instead.
    CCParticleSystemQuad* embedded = make(keys);
    ASSERT_NE(embedded, nullptr);
    EXPECT_EQ(4u, embedded->getTexture()->getPixelsWide());
    EXPECT_EQ(embedded->getTexture(), CCTextureCache::sharedTextureCache()->textureForKey("missing.png"))
        << "the embedded image is cached under the texture name";
}

TEST_F(ParticleTest, BadDescriptionsMakeNoSystem)
{
    // 16 MiB of zeros compress to a short string that expands far beyond its own size.
    std::vector<uint8_t> zeros(16u << 20, 0);
    const std::string bomb = particle_fixture::gzipBase64(zeros);
    // Frees the 16 MiB buffer once it is compressed.
    zeros.clear();
    zeros.shrink_to_fit();
    // Valid gzip of 100 bytes that are not an image.
    const std::string notPng = particle_fixture::gzipBase64(std::vector<uint8_t>(100, 7));
    // A valid 2048 x 1 PNG that must still be refused.
    const std::string hugePng = particle_fixture::gzipBase64(
        fixtures::encodePng(2048, 1, fixtures::solidRgba(2048, 1, 255, 255, 255, 255)));

    const struct {
        const char* what;
        const char* key;
        std::string value;  // "" removes the key
    } cases[] = {
        {"no particles", "maxParticles", "0"},
        {"negative particles", "maxParticles", "-5"},
        {"absurd particle count", "maxParticles", "1e9"},
        {"unknown emitter type", "emitterType", "2"},
        {"no texture at all", "textureImageData", ""},
        {"bad base64", "textureImageData", "H4sI!!!!"},
        {"not gzip", "textureImageData", "AAAAAAAAAAAA"},
        {"gzip bomb", "textureImageData", bomb},
        {"not an image", "textureImageData", notPng},
        {"image too large", "textureImageData", hugePng},
    };
    for (const auto& c : cases) {
        Keys keys = particle_fixture::basicKeys();
        // Each case changes one key of the basic description, so a refusal comes from that key
        // alone.
        if (c.value.empty()) keys.erase(c.key);
        else keys[c.key] = c.value;
        EXPECT_EQ(nullptr, make(keys)) << c.what;
    }
    // A missing file gives no system either.
    EXPECT_EQ(nullptr, CCParticleSystemQuad::create("no-such-file.plist"));
}

TEST_F(ParticleTest, EmitsAgesAndRemovesItselfWhenDone)
{
    Keys keys = particle_fixture::basicKeys();  // 10 per second of life: one every 0.1 s, for 0.5 s
    CCParticleSystemQuad* p = make(keys);
    ASSERT_NE(p, nullptr);
    // Auto-removal takes the system off its parent once it stops emitting and no particle is left.
    p->setAutoRemoveOnFinish(true);
    scene->addChild(p);
    // The first step runs with no time passed.
    frame(0);
    frames(3, 0.1f);
    // After 0.3 s at one emission per 0.1 s, two particles are alive.
    EXPECT_EQ(2u, p->getParticleCount());
    frames(4, 0.1f);
    // At 0.7 s the 0.5 s duration has run out.
    EXPECT_FALSE(p->isActive()) << "emission stops after the duration";
    const unsigned emitted = p->getParticleCount();
    EXPECT_GE(emitted, 4u);
    // Particles live 1 s, so some are still alive and the system stays on the scene.
    EXPECT_EQ(1u, scene->getChildrenCount());
    // Another 1.2 s passes, so every particle, all emitted by 0.5 s, has outlived its 1 s life.
    frames(12, 0.1f);
    EXPECT_EQ(0u, scene->getChildrenCount()) << "gone once the last particle died";
}

TEST_F(ParticleTest, FreeParticlesStayPutInTheReferenceNodeWhileTheEmitterMoves)
{
    // The game's arrangement: a scaled content layer holding the game layer, which holds the effect.
    CCLayer* content = CCLayer::create();
    content->setScale(0.5f);
    content->setPosition(CCPoint(40, 20));
    scene->addChild(content);
    CCNode* layer = CCNode::create();
    layer->setPosition(CCPoint(10, 10));
    content->addChild(layer);
    CCParticleSystemQuad* p = make(particle_fixture::basicKeys());
    ASSERT_NE(p, nullptr);
    p->setPosition(CCPoint(100, 200));
    layer->addChild(p);

    p->setReferenceNode(layer);
    // In the layer's own space the emitter is at its position, (100, 200), whatever scale and
    // offsets lie above.
    EXPECT_EQ(CCPoint(100, 200), p->emitterPositionInReferenceSpace()) << "the position in the reference node";
    p->setReferenceNode(nullptr);
    // With no reference node the same point is given in world space, through the layer offset, the
    // 0.5 scale and the content offset.
    const CCPoint world = layer->convertToWorldSpace(CCPoint(100, 200));
    EXPECT_TRUE(p->emitterPositionInReferenceSpace().fuzzyEquals(world, 1e-3f)) << "the window position";

    p->setReferenceNode(layer);
    frame(0);
    // Speed is 0, so the one particle stays at its emission point.
    frames(2, 0.1f);
    ASSERT_EQ(1u, p->getParticleCount());
    auto inLayer = [&] {
        // drawPositionOf gives the particle's point in the emitter's space; the node-to-parent
        // transform then maps it into the layer.
        const CCPoint local = p->drawPositionOf(p->getParticles()[0], p->currentEmitterPosition());
        return CCPointApplyAffineTransform(local, p->nodeToParentTransform());
    };
    EXPECT_EQ(CCPoint(100, 200), inLayer());
    p->runAction(CCMoveTo::create(0.2f, CCPoint(300, 100)));
    // Steps at 0, 0.1 and 0.2 s complete the 0.2 s MoveTo.
    frames(3, 0.1f);
    EXPECT_EQ(CCPoint(300, 100), p->getPosition());
    EXPECT_TRUE(inLayer().fuzzyEquals(CCPoint(100, 200), 1e-3f)) << "the first particle did not move with the emitter";

    // Grouped particles ride along with the emitter instead.
    p->setPositionType(kCCPositionTypeGrouped);
    // Grouped, the same particle is drawn relative to the emitter, so it appears at the emitter's
    // new position.
    EXPECT_TRUE(inLayer().fuzzyEquals(CCPoint(300, 100), 1e-3f));
}

TEST_F(ParticleTest, RadiusModeCirclesTheEmitter)
{
    Keys keys = particle_fixture::basicKeys();
    // maxRadius and minRadius both 50 keep the orbit radius fixed while the particle turns at 90
    // degrees per second.
    keys.insert({{"maxRadius", "50"}, {"minRadius", "50"}, {"rotatePerSecond", "90"}});
    keys["emitterType"] = "1";
    keys["angle"] = "0";
    CCParticleSystemQuad* p = make(keys);
    ASSERT_NE(p, nullptr);
    scene->addChild(p);
    frame(0);
    frames(2, 0.1f);  // one particle, 0.1 s into its orbit
    ASSERT_GE(p->getParticleCount(), 1u);
    const CCPoint pos = p->getParticles()[0].pos;
    // No source position is given, so the system is at the origin and the particle's distance from
    // (0, 0) is its orbit radius.
    EXPECT_NEAR(50.0f, std::sqrt(pos.x * pos.x + pos.y * pos.y), 1e-3f);
}
