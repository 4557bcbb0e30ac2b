// How soon the application loop answers a key that ends a rest: the key goes through the X server to the game's
// window while the stage is still and the loop waits for input, and the time runs to the start of the frame that
// follows its handling. Reported beside the frame interval, with the loop's wake-ups per second while it rests.

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <string>
#include <vector>

#include "framework/director/CCDirector.h"
#include "framework/input/CCKeypadDispatcher.h"
#include "framework/nodes/CCLayer.h"
#include "framework/nodes/CCScene.h"
#include "framework/platform/CCApplication.h"
#include "framework/platform/CCEGLView.h"
#include "framework/render/GlWindow.h"

using namespace cocos2d;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double kFrameInterval = 1.0 / 60;

// Nanoseconds on the steady clock, shared between the loop and the thread that presses the keys.
std::int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

struct Marks {
    std::atomic<std::int64_t> handled{0};  // the key reached the scene
    std::atomic<std::int64_t> frame{0};    // the first frame after that began
    std::atomic<long> restingPasses{0};    // passes of the resting loop, each after a wait or a wake-up
    std::atomic<bool> done{false};
    std::atomic<unsigned long> window{0};  // the X window the keys go to
};

class KeyLayer : public CCLayer {
public:
    explicit KeyLayer(Marks& marks) : m_marks(marks) {}
    bool keyBackClicked() override {
        m_marks.handled.store(nowNs());
        return true;
    }

private:
    Marks& m_marks;
};

class RestingApp : public CCApplication {
public:
    explicit RestingApp(Marks& marks) : m_marks(marks) {}
    bool applicationDidFinishLaunching() override {
        CCEGLView* view = CCEGLView::sharedOpenGLView();
        if (!view) return false;
        view->setFrameSize(320, 430);
        CCDirector* director = CCDirector::sharedDirector();
        director->setOpenGLView(view);
        director->setAnimationInterval(kFrameInterval);
        CCScene* scene = CCScene::create();
        auto* layer = new KeyLayer(m_marks);
        layer->init();
        layer->autorelease();
        scene->addChild(layer);
        director->getKeypadDispatcher()->addDelegate(layer);
        director->runWithScene(scene);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(view->glWindow()->sdlWindow(), &info) && info.subsystem == SDL_SYSWM_X11)
            m_marks.window = info.info.x11.window;
        else
            m_marks.done = true;
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    bool frameUpdateNeeded() override { return false; }
    void frameUpdate(float) override {
        if (m_marks.handled.load() != 0 && m_marks.frame.load() == 0) m_marks.frame.store(nowNs());
    }
    bool quitRequested() override {
        ++m_marks.restingPasses;
        return m_marks.done.load();
    }

private:
    Marks& m_marks;
};

// Sends Esc to the window through the X server, as a keyboard would deliver it.
class KeySender {
public:
    explicit KeySender(Window window) : m_display(XOpenDisplay(nullptr)), m_window(window) {}
    ~KeySender() {
        if (m_display) XCloseDisplay(m_display);
    }
    bool ok() const { return m_display != nullptr; }
    void press() {
        XKeyEvent key{};
        key.display = m_display;
        key.window = m_window;
        key.root = DefaultRootWindow(m_display);
        key.same_screen = True;
        key.keycode = XKeysymToKeycode(m_display, XK_Escape);
        key.type = KeyPress;
        XSendEvent(m_display, m_window, True, KeyPressMask, reinterpret_cast<XEvent*>(&key));
        key.type = KeyRelease;
        XSendEvent(m_display, m_window, True, KeyReleaseMask, reinterpret_cast<XEvent*>(&key));
        XFlush(m_display);
    }

private:
    Display* m_display;
    Window m_window;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Rest {
    std::chrono::milliseconds length;
    int presses;
    const char* name;
};
constexpr Rest kRests[] = {{std::chrono::milliseconds(500), 10, "0.5s"}, {std::chrono::milliseconds(3000), 4, "3s"}};

struct Measured {
    std::vector<double> keyToFrame, handledToFrame;
    double restingSeconds = 0;
    long restingPasses = 0;
};

// Presses Esc after each rest of kRests and waits for the frame that follows; false when a key got lost.
bool pressAfterRests(Marks& marks, std::vector<Measured>& measured) {
    while (marks.window.load() == 0 && !marks.done.load()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    KeySender sender(marks.window.load());
    if (!sender.ok()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the window is shown and the loop rests
    for (const Rest& rest : kRests) {
        Measured m;
        for (int i = 0; i < rest.presses; ++i) {
            const long passesBefore = marks.restingPasses.load();
            std::this_thread::sleep_for(rest.length);
            m.restingPasses += marks.restingPasses.load() - passesBefore;
            m.restingSeconds += std::chrono::duration<double>(rest.length).count();
            marks.handled = 0;
            marks.frame = 0;
            const std::int64_t sent = nowNs();
            sender.press();
            const auto deadline = Clock::now() + std::chrono::seconds(5);
            while (marks.frame.load() == 0 && Clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            if (marks.frame.load() == 0) return false;
            m.keyToFrame.push_back((marks.frame.load() - sent) / 1e6);
            m.handledToFrame.push_back((marks.frame.load() - marks.handled.load()) / 1e6);
        }
        measured.push_back(m);
    }
    return true;
}

void BM_KeyAtRestToItsFrame(benchmark::State& state) {
    for (auto _ : state) {
        Marks marks;
        RestingApp app(marks);
        std::vector<Measured> measured;
        bool delivered = false;
        std::thread presser([&] {
            delivered = pressAfterRests(marks, measured);
            marks.done = true;
        });
        const auto start = Clock::now();
        app.run();
        marks.done = true;
        presser.join();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        CCEGLView::purgeSharedOpenGLView();
        if (!delivered) {
            state.SkipWithError("no X11 window, or a key that never reached the scene (run under xvfb-run)");
            return;
        }
        state.counters["frame_interval_ms"] = kFrameInterval * 1000;
        for (size_t r = 0; r < measured.size(); ++r) {
            const Measured& m = measured[r];
            const std::string after = std::string("_after_") + kRests[r].name;
            state.counters["key_to_frame_ms_median" + after] = median(m.keyToFrame);
            state.counters["key_to_frame_ms_max" + after] = *std::max_element(m.keyToFrame.begin(), m.keyToFrame.end());
            state.counters["handled_to_frame_ms_median" + after] = median(m.handledToFrame);
            state.counters["resting_wakeups_per_s" + after] = m.restingPasses / m.restingSeconds;
        }
    }
}
BENCHMARK(BM_KeyAtRestToItsFrame)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
