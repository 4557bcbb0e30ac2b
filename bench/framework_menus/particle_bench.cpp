// What particle effects cost on top of a board of sprites: draw calls and CPU per frame for 150 sprites alone
// and with four particle systems of 200 particles each, measured in the same run.

#include <benchmark/benchmark.h>

#include <time.h>

#include <vector>

#include "framework/base/CCAutoreleasePool.h"
#include "framework/director/CCDirector.h"
#include "framework/nodes/CCScene.h"
#include "framework/particles/CCParticleSystemQuad.h"
#include "framework/platform/CCEGLView.h"
#include "framework/render/RenderStats.h"
#include "framework/render/Renderer.h"
#include "framework/sprites/CCSprite.h"
#include "framework/textures/CCTexture2D.h"

using namespace cocos2d;

namespace {

// The board has 150 sprites in 10 columns 60 points apart from x 30, and 15 rows 52 points apart
// from y 60. The top row sits at y 788, inside the 860-point height.
constexpr int kWidth = 640, kHeight = 860;
constexpr int kSprites = 150, kSystems = 4, kParticles = 200, kFrames = 60;

// CPU time of the whole process, summed over all its threads, so work on other threads of the
// process counts too.
double cpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

// A square of one opaque colour. The texture is autoreleased, so it lives on only while something
// retains it.
CCTexture2D* solidTexture(int side, uint8_t r, uint8_t g, uint8_t b)
{
    // 4 bytes per pixel in R, G, B, A order: a 48-pixel tile takes 9,216 bytes.
    std::vector<uint8_t> px((size_t)side * side * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
        px[i + 3] = 255;
    }
    CCTexture2D* texture = new CCTexture2D();
    texture->initWithPixels(side, side, std::move(px));
    texture->autorelease();
    return texture;
}

// An explosion-like emitter running at its full count.
CCParticleSystemQuad* burst(CCTexture2D* texture, const CCPoint& at)
{
    CCParticleSystemQuad* p = CCParticleSystemQuad::createWithTotalParticles(kParticles);
    p->setTexture(texture);
    p->setBlendFunc(ccBlendFunc{1, 0x0303});
    p->setDuration(kCCParticleDurationInfinity);
    p->setLife(1.0f);
    // Emitting 200 particles per second, each living 1 s, keeps about 200 alive, which is the
    // system's capacity.
    p->setEmissionRate((float)kParticles);
    p->setAngleVar(180);
    p->setSpeed(80);
    p->setSpeedVar(30);
    p->setGravity(CCPoint(0, -40));
    p->setStartSize(16);
    p->setEndSize(4);
    p->setStartColor(ccc4f(1, 0.6f, 0.2f, 1));
    p->setEndColor(ccc4f(1, 0.1f, 0.1f, 0));
    p->setPosition(at);
    // 90 steps of 1/60 s make 1.5 s, longer than one particle life, so the system is full before
    // it is measured.
    for (int i = 0; i < 90; ++i) p->update(1.0f / 60);
    return p;
}

// One scene per case. Both stages are built before any timing, and each keeps its own frame
// counter.
struct Stage {
    CCScene* scene;
    std::vector<CCSprite*> sprites;
    std::vector<CCParticleSystemQuad*> systems;
    int frames = 0;

    explicit Stage(bool withParticles)
    {
        scene = CCScene::create();
        // The retain keeps the scene alive past the autorelease pool; the destructor releases it.
        scene->retain();
        // The three colours are handed out by i % 3, so sprites next to each other in z order
        // never share a texture.
        CCTexture2D* tiles[] = {solidTexture(48, 200, 40, 40), solidTexture(48, 40, 200, 40), solidTexture(48, 40, 40, 200)};
        for (int i = 0; i < kSprites; ++i) {
            CCSprite* sprite = CCSprite::createWithTexture(tiles[i % 3]);
            sprite->setPosition(CCPoint(30 + (i % 10) * 60, 60 + (i / 10) * 52));
            // A z equal to the index keeps the draw order fixed; the systems go above it, at 1000
            // and up.
            scene->addChild(sprite, i);
            sprites.push_back(sprite);
        }
        // The board-only stage stops here. Its systems list stays empty, so its frames step no
        // particles.
        if (!withParticles) return;
        CCTexture2D* spark = solidTexture(8, 255, 255, 255);
        for (int s = 0; s < kSystems; ++s) {
            // The systems sit at x 120, 250, 380 and 510, all at y 400, over the middle of the
            // board.
            CCParticleSystemQuad* p = burst(spark, CCPoint(120 + s * 130, 400));
            scene->addChild(p, 1000 + s);
            systems.push_back(p);
        }
    }
    ~Stage()
    {
        scene->release();
        CCPoolManager::sharedPoolManager()->pop();
    }
    // One frame as the director runs it: the systems step, then everything draws. The board moves a little
    // every frame so that neither stage gets the renderer's unchanged-frame shortcut.
    uint32_t frame(CCEGLView* view)
    {
        // shift cycles 1, 2, 3, 4, 5, 6, 0, so each frame's sprite positions differ from the
        // previous frame's.
        const float shift = (float)(++frames % 7);
        for (int i = 0; i < kSprites; ++i)
            sprites[i]->setPosition(CCPoint(30 + (i % 10) * 60 + shift, 60 + (i / 10) * 52));
        for (CCParticleSystemQuad* p : systems) p->update(1.0f / 60);
        // The stats are cleared before the frame, so draws counts this frame alone.
        render::resetRenderStats();
        view->beginFrame();
        scene->visit();
        view->swapBuffers();
        return render::renderStats().draws;
    }
};

void BM_ParticlesOverSpriteBoard(benchmark::State& state)
{
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    if (!view) {
        state.SkipWithError("no GL window (run under xvfb-run)");
        return;
    }
    view->setFrameSize(kWidth, kHeight);
    CCDirector::sharedDirector()->setOpenGLView(view);
    // Both stages exist at once, and each iteration times them one after the other.
    Stage board(false), withParticles(true);
    double cpuBoard = 0, cpuParticles = 0;
    uint32_t drawsBoard = 0, drawsParticles = 0;
    unsigned particles = 0;
    for (auto _ : state) {
        const double start = cpuSeconds();
        // drawsBoard keeps only the last frame's draw count.
        for (int f = 0; f < kFrames; ++f) drawsBoard = board.frame(view);
        render::Renderer::instance().readPixels(0, 0, 1, 1);  // waits for the GL work
        const double mid = cpuSeconds();
        for (int f = 0; f < kFrames; ++f) drawsParticles = withParticles.frame(view);
        render::Renderer::instance().readPixels(0, 0, 1, 1);
        const double end = cpuSeconds();
        cpuBoard += mid - start;
        cpuParticles += end - mid;
        // The reported time is the particle stage's CPU time alone; the board's time goes only
        // into the counters.
        state.SetIterationTime(end - mid);
    }
    // The particle count is read once, after all iterations, and summed over the four systems.
    for (CCParticleSystemQuad* p : withParticles.systems) particles += p->getParticleCount();
    const double frames = double(state.iterations()) * kFrames;
    state.counters["particles"] = particles;
    state.counters["draws_board"] = drawsBoard;
    state.counters["draws_with_particles"] = drawsParticles;
    // The draw calls the four systems add on top of the board.
    state.counters["added_draws"] = double(drawsParticles) - double(drawsBoard);
    // Milliseconds per frame: summed CPU seconds over 10 iterations of 60 frames. For example, 1.2
    // s over 600 frames is 2 ms.
    state.counters["cpu_ms_board"] = cpuBoard * 1000 / frames;
    state.counters["cpu_ms_with_particles"] = cpuParticles * 1000 / frames;
    state.counters["cpu_ratio"] = cpuParticles / cpuBoard;
    CCEGLView::purgeSharedOpenGLView();
}
// Ten fixed iterations, each running 60 frames per stage.
BENCHMARK(BM_ParticlesOverSpriteBoard)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
