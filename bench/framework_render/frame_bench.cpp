// Frame cost of the framework's renderer against SDL2's own 2D renderer drawing the same textured quads, the
// draw calls a typical board needs, and the CPU an unchanging scene costs while the loop idles.

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <time.h>

#include <chrono>
#include <vector>

#include "framework/base/CCAutoreleasePool.h"
#include "framework/director/CCDirector.h"
#include "framework/nodes/CCScene.h"
#include "framework/platform/CCApplication.h"
#include "framework/platform/CCEGLView.h"
#include "framework/render/RenderStats.h"
#include "framework/render/Renderer.h"
#include "framework/sprites/CCSprite.h"
#include "framework/text/CCLabelTTF.h"
#include "framework/textures/CCTexture2D.h"

using namespace cocos2d;

namespace {

constexpr int kWidth = 640, kHeight = 860;
// 150 sprites over 3 textures of 48 by 48 pixels.
constexpr int kSprites = 150, kTextures = 3, kTile = 48;

// CPU time of the whole process, summed over all its threads, so GL work done on other threads of
// the process counts too.
double processCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

// An opaque 48 by 48 RGBA tile. Red is seed * 80 plus 0..39, green rises by 5 per row up to 235,
// and blue is 255 - seed * 60. For seeds 0 to 2 no channel passes 255 (red peaks at 199).
std::vector<uint8_t> tilePixels(int seed) {
    std::vector<uint8_t> px(kTile * kTile * 4);
    for (int i = 0; i < kTile * kTile; ++i) {
        px[i * 4] = static_cast<uint8_t>(seed * 80 + i % 40);
        px[i * 4 + 1] = static_cast<uint8_t>(i / kTile * 5);
        px[i * 4 + 2] = static_cast<uint8_t>(255 - seed * 60);
        px[i * 4 + 3] = 255;
    }
    return px;
}

// Grid position of sprite i: 10 per row 60 points apart, rows 52 points apart. For example, i = 13
// with shift 2 sits at (212, 112).
CCPoint tilePosition(int i, float shift) {
    return CCPoint(30 + (i % 10) * 60 + shift, 60 + (i / 10) * 52);
}

// The board: 150 sprites whose textures alternate in z order, and three labels.
struct Board {
    CCScene* scene = nullptr;
    std::vector<CCSprite*> sprites;
    std::vector<CCTexture2D*> textures;
    std::vector<CCLabelTTF*> labels;

    // The textures are made with new and never autoreleased, so the board holds one reference to
    // each and the destructor releases them. The scene is retained and released the same way.
    Board() {
        scene = CCScene::create();
        scene->retain();
        for (int t = 0; t < kTextures; ++t) {
            auto* texture = new CCTexture2D();
            texture->initWithPixels(kTile, kTile, tilePixels(t));
            textures.push_back(texture);
        }
        // i % 3 picks the texture, so neighbouring z orders alternate among the three textures,
        // and drawing in order changes texture at every sprite.
        for (int i = 0; i < kSprites; ++i) {
            CCSprite* sprite = CCSprite::createWithTexture(textures[i % kTextures]);
            sprite->setPosition(tilePosition(i, 0));
            scene->addChild(sprite, i);
            sprites.push_back(sprite);
        }
        const char* texts[] = {"Score 123450", "Level 7", "Time 01:23"};
        for (int l = 0; l < 3; ++l) {
            // Labels sit at y 830, near the top, at z 1000 and up, above every sprite.
            CCLabelTTF* label = CCLabelTTF::create(texts[l], "DejaVu Sans", 28);
            label->setPosition(CCPoint(120 + l * 200, 830));
            scene->addChild(label, 1000 + l);
            labels.push_back(label);
        }
    }
    ~Board() {
        scene->release();
        for (CCTexture2D* t : textures) t->release();
        CCPoolManager::sharedPoolManager()->pop();
    }
    // Moves every sprite by the same horizontal shift; the labels stay where they are.
    void move(float shift) {
        for (int i = 0; i < kSprites; ++i) sprites[i]->setPosition(tilePosition(i, shift));
    }
};

// SDL_Renderer drawing the same quads from the same pixels.
struct SdlBaseline {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::vector<SDL_Texture*> textures;

    // Uploads the three tile textures first, then the three label textures. frame relies on this
    // order when it reads the label textures at kTextures + l.
    explicit SdlBaseline(const Board& board) {
        // A hidden window. If no renderer can be made, renderer stays null and the benchmark
        // skips.
        window = SDL_CreateWindow("baseline", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        auto upload = [&](CCTexture2D* t) {
            const auto& gpu = t->gpuTexture();
            // ABGR8888 is a packed format whose bytes on a little-endian host run R, G, B, A, the
            // order tilePixels writes. The pitch is width * 4 bytes.
            SDL_Texture* tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                                 gpu->width(), gpu->height());
            SDL_UpdateTexture(tex, nullptr, gpu->pixels().data(), gpu->width() * 4);
            // Uses ONE and ONE_MINUS_SRC_ALPHA for both colour and alpha, which is
            // premultiplied-alpha blending.
            SDL_SetTextureBlendMode(tex, SDL_ComposeCustomBlendMode(
                                             SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                             SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                             SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD));
            textures.push_back(tex);
        };
        for (CCTexture2D* t : board.textures) upload(t);
        for (CCLabelTTF* l : board.labels) upload(l->getTexture());
    }
    ~SdlBaseline() {
        for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }
    // Clears to black, copies every tile, then every label, and presents the frame.
    void frame(const Board& board, float shift) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (int i = 0; i < kSprites; ++i) {
            const CCPoint p = tilePosition(i, shift);
            // SDL's y runs down and the board's runs up, and the code treats the board point as
            // the quad's centre. For example, i = 0 unshifted is at (30, 60), which gives a 48 by
            // 48 destination at (6, 776).
            const SDL_FRect dst{p.x - kTile / 2.f, kHeight - p.y - kTile / 2.f, float(kTile), float(kTile)};
            SDL_RenderCopyF(renderer, textures[i % kTextures], nullptr, &dst);
        }
        for (size_t l = 0; l < board.labels.size(); ++l) {
            const CCSize s = board.labels[l]->getContentSize();
            const CCPoint p = board.labels[l]->getPosition();
            // Labels use their content size as the destination size and are centred the same way.
            const SDL_FRect dst{p.x - s.width / 2, kHeight - p.y - s.height / 2, s.width, s.height};
            SDL_RenderCopyF(renderer, textures[kTextures + l], nullptr, &dst);
        }
        SDL_RenderPresent(renderer);
    }
    // Reading a pixel back cannot finish before the frames drawn so far are done, so the measured
    // CPU time covers SDL's whole work, as readPixels does for the framework.
    void finish() {
        uint32_t pixel = 0;
        const SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ABGR8888, &pixel, 4);
    }
};

// Returns the shared GL view, sized to 640 by 860 and handed to the director. It returns null when
// no window can be made, and both callers then give up.
CCEGLView* openView() {
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    if (view) {
        view->setFrameSize(kWidth, kHeight);
        CCDirector::sharedDirector()->setOpenGLView(view);
    }
    return view;
}

// One frame without the director's loop: no scheduler or actions run, only the scene's drawing
// between beginFrame and swapBuffers.
void ourFrame(CCEGLView* view, Board& board) {
    view->beginFrame();
    board.scene->visit();
    view->swapBuffers();
}

void BM_FrameAgainstSdlRenderer(benchmark::State& state) {
    CCEGLView* view = openView();
    if (!view) {
        state.SkipWithError("no GL window (run under xvfb-run)");
        return;
    }
    Board board;
    SdlBaseline sdl(board);
    if (!sdl.renderer) {
        state.SkipWithError("no SDL renderer");
        return;
    }
    constexpr int kFrames = 60;
    double ours = 0, theirs = 0;
    uint32_t draws = 0;
    // frame keeps counting across iterations, so the 7-step shift cycle never restarts at an
    // iteration.
    int frame = 0;
    for (auto _ : state) {
        double start = processCpuSeconds();
        for (int f = 0; f < kFrames; ++f, ++frame) {
            board.move(static_cast<float>(frame % 7));  // a changing picture, so no frame is skipped
            render::resetRenderStats();
            ourFrame(view, board);
            // draws keeps only the last frame's count.
            draws = render::renderStats().draws;
        }
        render::Renderer::instance().readPixels(0, 0, 1, 1);  // waits until the GL work is done
        const double mid = processCpuSeconds();
        // SDL's shifts continue from where the framework loop stopped. With frame at 60 after the
        // first loop, SDL draws shifts 4, 5, 6, 0, and so on, so both pictures change every frame.
        for (int f = 0; f < kFrames; ++f) sdl.frame(board, static_cast<float>((frame + f) % 7));
        sdl.finish();
        const double end = processCpuSeconds();
        ours += mid - start;
        theirs += end - mid;
        // The reported time is the framework's CPU seconds for 60 frames, not wall time.
        state.SetIterationTime(mid - start);
    }
    // For example, 0.3 s of CPU over 10 iterations of 60 frames gives 0.5 ms per frame.
    state.counters["cpu_ms_per_frame"] = ours * 1000 / (double(state.iterations()) * kFrames);
    state.counters["sdl_cpu_ms_per_frame"] = theirs * 1000 / (double(state.iterations()) * kFrames);
    state.counters["ratio"] = ours / theirs;
    state.counters["draw_calls"] = draws;
}
BENCHMARK(BM_FrameAgainstSdlRenderer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The application loop with a scene that never changes, for ten seconds.
class IdleApp : public CCApplication {
public:
    // Builds the board only once a view exists, and returns false when there is none.
    bool applicationDidFinishLaunching() override {
        CCEGLView* view = openView();
        if (!view) return false;
        board = std::make_unique<Board>();
        // Nothing moves the board after this, so every frame shows the same picture.
        CCDirector::sharedDirector()->runWithScene(board->scene);
        start = std::chrono::steady_clock::now();
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    // Checked every frame. Once more than 10 s of wall time have passed, the director is told to
    // end.
    void frameUpdate(float) override {
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(10)) CCDirector::sharedDirector()->end();
    }
    // Public, so the benchmark can destroy the board after run returns.
    std::unique_ptr<Board> board;
    std::chrono::steady_clock::time_point start;
};

void BM_IdleStaticScene(benchmark::State& state) {
    for (auto _ : state) {
        // A fresh application for each iteration, at 60 frames per second.
        IdleApp app;
        app.setAnimationInterval(1.0 / 60);
        const auto wallStart = std::chrono::steady_clock::now();
        const double cpuStart = processCpuSeconds();
        app.run();
        const double cpu = processCpuSeconds() - cpuStart;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        state.SetIterationTime(wall);
        // Share of one core: 0.5 s of CPU over 10 s of wall time reads 5.
        state.counters["cpu_percent_of_one_core"] = 100 * cpu / wall;
        // Destroys the board here, before the application's own destructor runs at the end of the
        // loop body.
        app.board.reset();
    }
}
// One iteration of about ten seconds of idling, reported in seconds.
BENCHMARK(BM_IdleStaticScene)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
