/*
 * Drives the renderer directly on a 64×64 window. Each test opens a frame with begin(), submits
 * vertex data through drawQuads or drawStrip, closes the frame with endFrame and reads single
 * pixels back. The tests cover plain and textured colour, how draws are batched and counted,
 * skipping a frame identical to the last one, drawing into a render target, and keeping uploaded
 * texture pixels when the GL context is replaced.
 */
#include <gtest/gtest.h>

#include "framework/render/GlWindow.h"
#include "framework/render/RenderStats.h"
#include "framework/render/RenderTarget.h"
#include "framework/render/Renderer.h"

using namespace cocos2d::render;

namespace {

constexpr int kSize = 64;

// Builds four vertices per quad in the order bottom-left, bottom-right, top-left, top-right, each
// holding position, texture coordinate and colour. By default v is 1 along the bottom edge, so the
// texture's first row shows at the top; flipV swaps that.
std::vector<Vertex> quad(float x0, float y0, float x1, float y1, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255,
                         bool flipV = false) {
    const float v0 = flipV ? 0.f : 1.f, v1 = flipV ? 1.f : 0.f;
    return {{x0, y0, 0, v0, r, g, b, a}, {x1, y0, 1, v0, r, g, b, a}, {x0, y1, 0, v1, r, g, b, a},
            {x1, y1, 1, v1, r, g, b, a}};
}

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = GlWindow::create(kSize, kSize, "renderer test");
        ASSERT_NE(window, nullptr) << "no GL context (run under xvfb-run)";
        renderer = &Renderer::instance();
        renderer->setClearColor(0, 0, 0, 1);
    }
    void begin() { renderer->beginFrame(kSize, kSize, kSize, kSize); }
    std::array<uint8_t, 4> pixel(int x, int y) {
        // Reads one pixel with GL's bottom-left origin, so y = 60 is near the top of the window.
        const auto p = renderer->readPixels(x, y, 1, 1);
        return {p[0], p[1], p[2], p[3]};
    }
    std::unique_ptr<GlWindow> window;
    Renderer* renderer = nullptr;
};

}  // namespace

TEST_F(RendererTest, DrawsColouredAndTexturedQuads) {
    // 2x2 texture: top row red, green; bottom row blue, white.
    auto tex = std::make_shared<GpuTexture>(
        2, 2, std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
    begin();
    auto solid = quad(0, 0, 16, 16, 200, 100, 0);
    renderer->drawQuads(nullptr, kBlendPremultiplied, solid.data(), 1, QuadStats::Sprite);
    auto textured = quad(32, 32, 64, 64, 255, 255, 255);
    renderer->drawQuads(tex, kBlendPremultiplied, textured.data(), 1, QuadStats::Sprite);
    auto half = quad(0, 32, 16, 48, 128, 128, 128, 128);  // white at 50 % opacity, premultiplied
    renderer->drawQuads(nullptr, kBlendPremultiplied, half.data(), 1, QuadStats::Sprite);
    ASSERT_TRUE(renderer->endFrame());

    EXPECT_EQ(pixel(8, 8), (std::array<uint8_t, 4>{200, 100, 0, 255}));
    EXPECT_GT(pixel(36, 60)[0], 230) << "top-left texel is red";
    EXPECT_GT(pixel(60, 60)[1], 230) << "top-right texel is green";
    EXPECT_GT(pixel(36, 36)[2], 230) << "bottom-left texel is blue";
    EXPECT_EQ(pixel(24, 24), (std::array<uint8_t, 4>{0, 0, 0, 255})) << "background";
    const auto blended = pixel(8, 40);
    // Premultiplied blending over the black clear colour gives 128 + 0·(1 − 128/255) ≈ 128 in red.
    EXPECT_NEAR(blended[0], 128, 2);
}

TEST_F(RendererTest, BatchesAndCountsStatistics) {
    auto texA = std::make_shared<GpuTexture>(1, 1, std::vector<uint8_t>{255, 255, 255, 255});
    auto texB = std::make_shared<GpuTexture>(1, 1, std::vector<uint8_t>{255, 255, 255, 255});
    begin();
    resetRenderStats();
    auto sprite = quad(0, 0, 8, 8, 255, 255, 255);
    renderer->drawQuads(texA, kBlendPremultiplied, sprite.data(), 1, QuadStats::Sprite);
    std::vector<Vertex> atlas;
    for (int i = 0; i < 10; ++i) {
        auto q = quad(float(i * 4), 20, float(i * 4 + 3), 24, 255, 0, 0);
        atlas.insert(atlas.end(), q.begin(), q.end());
    }
    renderer->drawQuads(texB, kBlendPremultiplied, atlas.data(), 10, QuadStats::Atlas);
    // There is one draw per texture: the sprite on texA and the ten atlas quads on texB. At two
    // triangles per quad the count is 2 + 20 = 22.
    EXPECT_EQ(renderStats().draws, 2u);
    EXPECT_EQ(renderStats().triangles, 22u);
    EXPECT_EQ(renderStats().vertices, 64u);
    EXPECT_TRUE(renderer->endFrame());
    // Atlas quad i = 2 spans x 8 to 11 and y 20 to 24, so (10, 22) lies inside a red quad.
    EXPECT_EQ(pixel(10, 22)[0], 255);

    // Quads of one texture and blend share a call; a quad joins an earlier batch only when nothing drawn in
    // between overlaps it, so what is seen stays the same.
    struct Step {
        const TexturePtr* texture;
        BlendFunc blend;
        float x;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        uint32_t draws;
    };
    // Every quad is 8 wide. At x 0, 20 and 40 the texB quad touches neither texA quad, so the
    // third quad joins the first batch. At 0, 4 and 8 the texB quad overlaps both texA quads,
    // which forces three draws.
    const Case cases[] = {
        {"consecutive", {{&texA, kBlendPremultiplied, 0}, {&texA, kBlendPremultiplied, 20}}, 1},
        {"interleaved apart", {{&texA, kBlendPremultiplied, 0}, {&texB, kBlendPremultiplied, 20},
                               {&texA, kBlendPremultiplied, 40}}, 2},
        {"interleaved overlapping", {{&texA, kBlendPremultiplied, 0}, {&texB, kBlendPremultiplied, 4},
                                     {&texA, kBlendPremultiplied, 8}}, 3},
        {"blend differs", {{&texA, kBlendPremultiplied, 0}, {&texA, kBlendStraightAlpha, 20}}, 2},
    };
    for (const Case& c : cases) {
        begin();
        resetRenderStats();
        for (const Step& step : c.steps) {
            auto q = quad(step.x, 0, step.x + 8, 8, 255, 255, 255);
            renderer->drawQuads(*step.texture, step.blend, q.data(), 1, QuadStats::Sprite);
        }
        EXPECT_EQ(renderStats().draws, c.draws) << c.name;
        renderer->endFrame();
    }

    begin();
    resetRenderStats();
    std::vector<Vertex> strip = {{0, 0, 0, 0, 255, 255, 255, 255}, {8, 0, 0, 0, 255, 255, 255, 255},
                                 {0, 8, 0, 0, 255, 255, 255, 255}, {8, 8, 0, 0, 255, 255, 255, 255},
                                 {0, 16, 0, 0, 255, 255, 255, 255}};
    renderer->drawStrip(texA, kBlendStraightAlpha, strip.data(), strip.size());
    EXPECT_EQ(renderStats().draws, 1u);
    // A strip of five vertices makes 5 − 2 = 3 triangles in one draw.
    EXPECT_EQ(renderStats().triangles, 3u);
    EXPECT_EQ(renderStats().vertices, 5u);
    EXPECT_TRUE(renderer->endFrame());
}

TEST_F(RendererTest, UnchangedFrameIsNotDrawnAgain) {
    auto q = quad(0, 0, 10, 10, 255, 255, 255);
    // Draws the same quad moved by shift and returns endFrame's result, which is false when the
    // frame matches the previous one.
    auto frame = [&](float shift) {
        begin();
        auto moved = q;
        for (auto& v : moved) v.x += shift;
        renderer->drawQuads(nullptr, kBlendPremultiplied, moved.data(), 1, QuadStats::Sprite);
        return renderer->endFrame();
    };
    EXPECT_TRUE(frame(0));
    EXPECT_FALSE(frame(0));
    EXPECT_TRUE(frame(1));
    // Marks the last frame as stale, so the identical frame that follows is drawn again.
    renderer->invalidate();
    EXPECT_TRUE(frame(1));
}

TEST_F(RendererTest, RenderTargetFeedsATexture) {
    begin();
    RenderTarget target(32, 32);
    ASSERT_TRUE(target.isValid());
    target.begin();
    auto green = quad(0, 0, 16, 32, 0, 255, 0);  // left half of the target
    renderer->drawQuads(nullptr, kBlendPremultiplied, green.data(), 1, QuadStats::Sprite);
    target.end();
    auto shown = quad(0, 0, 32, 32, 255, 255, 255, 255, /*flipV=*/true);
    renderer->drawQuads(target.texture(), kBlendPremultiplied, shown.data(), 1, QuadStats::Sprite);
    ASSERT_TRUE(renderer->endFrame());
    // x = 4 falls in the green left half (0 to 16) of the target, and x = 28 falls in the right
    // half, which received nothing green.
    EXPECT_EQ(pixel(4, 4)[1], 255);
    EXPECT_EQ(pixel(28, 4)[1], 0);
}

TEST_F(RendererTest, UploadedTextureKeepsItsPixelsAcrossNewContexts) {
    // Once uploaded, GL holds the only copy of the pixels; every way the context can go must bring them back.
    const std::vector<uint8_t> texels{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    auto tex = std::make_shared<GpuTexture>(2, 2, texels);
    // The ASSERTs inside this lambda only return from the lambda, so the ASSERT_NO_FATAL_FAILURE
    // wrappers below are what stop the test on such a failure.
    auto drawAndCheck = [&] {
        begin();
        auto textured = quad(0, 0, 64, 64, 255, 255, 255);
        renderer->drawQuads(tex, kBlendPremultiplied, textured.data(), 1, QuadStats::Sprite);
        ASSERT_TRUE(renderer->endFrame());
        EXPECT_GT(pixel(4, 60)[0], 230) << "top-left texel is red";
        EXPECT_GT(pixel(60, 60)[1], 230) << "top-right texel is green";
        // Equal red and blue, both high, tells white apart from the red texel and the blue texel.
        EXPECT_EQ(pixel(60, 4)[0], pixel(60, 4)[2]) << "bottom-right texel is white";
        EXPECT_GT(pixel(60, 4)[2], 230) << "bottom-right texel is white";
    };

    ASSERT_NO_FATAL_FAILURE(drawAndCheck());
    window.reset();  // the window's context goes
    // With no context left, the texture's pixels must still equal the uploaded data.
    EXPECT_EQ(tex->pixels(), texels);
    window = GlWindow::create(kSize, kSize, "renderer test");
    ASSERT_NE(window, nullptr);
    ASSERT_NO_FATAL_FAILURE(drawAndCheck());

    // A second window made while the first still exists takes the renderer over.
    auto replacement = GlWindow::create(kSize, kSize, "renderer test");
    ASSERT_NE(replacement, nullptr);
    // Drawing through the replacement window shows the texture is usable in the new context while
    // the old window still exists.
    ASSERT_NO_FATAL_FAILURE(drawAndCheck());

    EXPECT_EQ(tex->pixels(), texels) << "read back while the context is current";
    replacement.reset();
}
