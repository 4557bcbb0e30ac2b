/*
 * Drives the SDL front end by pushing synthetic SDL events and then calling the view's pollEvents,
 * so each event is handled before the next line. Recorder is registered as a touch delegate and a
 * keypad delegate, and it logs what reaches it. TestApp counts lifecycle callbacks and can hold a
 * window close. The tests pin how mouse, keys, text, window events and quit map onto touches,
 * keypad messages, text fields and the director's end.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "framework/director/CCDirector.h"
#include "framework/input/CCKeypadDispatcher.h"
#include "framework/input/CCTouch.h"
#include "framework/input/CCTouchDispatcher.h"
#include "framework/nodes/CCLayer.h"
#include "framework/platform/CCApplication.h"
#include "framework/render/GlWindow.h"
#include "framework/text/CCTextFieldTTF.h"
#include "tests/framework_render/render_fixture.h"

using namespace cocos2d;

namespace {

struct TouchEvent {
    char kind;  // b, m, e
    int id;
    float x, y;
    // True when the CCEvent passed with the touch was null; every expectation here requires that.
    bool nullEvent;
    bool operator==(const TouchEvent&) const = default;
};

// Lets gtest print mismatched TouchEvent vectors readably.
std::ostream& operator<<(std::ostream& os, const TouchEvent& e) {
    return os << e.kind << " id " << e.id << " at " << e.x << "," << e.y << (e.nullEvent ? "" : " with event");
}

class Recorder : public CCLayer {
public:
    // Returning true claims the touch, so the move and end of the same touch reach this delegate
    // too.
    bool ccTouchBegan(CCTouch* t, CCEvent* e) override { return record('b', t, e), true; }
    void ccTouchMoved(CCTouch* t, CCEvent* e) override { record('m', t, e); }
    void ccTouchEnded(CCTouch* t, CCEvent* e) override { record('e', t, e); }
    // Keypad messages are logged as 1 back, 2 menu, 3 volume up and 4 volume down, which the key
    // cases compare against.
    bool keyBackClicked() override { return kinds.push_back(1), true; }
    bool keyMenuClicked() override { return kinds.push_back(2), true; }
    bool keyVolumeUpClicked() override { return kinds.push_back(3), true; }
    bool keyVolumeDownClicked() override { return kinds.push_back(4), true; }

    std::vector<TouchEvent> touches;
    std::vector<int> kinds;

private:
    void record(char kind, CCTouch* t, CCEvent* e) {
        const CCPoint p = t->getLocationInView();
        touches.push_back(TouchEvent{kind, t->getID(), p.x, p.y, e == nullptr});
    }
};

class TestApp : public CCApplication {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { ++background; }
    void applicationWillEnterForeground() override { ++foreground; }
    void frameUpdate(float) override {}
    void windowCloseRequested() override {
        ++closeRequests;
        // When holdClose is set, the base handler is skipped, so the director keeps running; the
        // close tests check that.
        if (!holdClose) CCApplication::windowCloseRequested();
    }
    int background = 0, foreground = 0, closeRequests = 0;
    bool holdClose = false;
};

class InputRoutingTest : public fixtures::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        recorder = new Recorder();
        recorder->init();
        CCDirector* director = CCDirector::sharedDirector();
        // Priority 0, not swallowing.
        director->getTouchDispatcher()->addTargetedDelegate(recorder, 0, false);
        director->getKeypadDispatcher()->addDelegate(recorder);
    }
    void TearDown() override {
        CCDirector* director = CCDirector::sharedDirector();
        // Both dispatchers are unregistered before the release, so no dispatcher keeps a pointer
        // to the freed layer.
        director->getTouchDispatcher()->removeDelegate(recorder);
        director->getKeypadDispatcher()->removeDelegate(recorder);
        recorder->release();
        RenderTest::TearDown();
    }
    unsigned windowId() const { return view->glWindow()->id(); }
    void push(SDL_Event e) {
        SDL_PushEvent(&e);
        // Polling right after the push handles the event synchronously, so the test can check
        // results on the next line.
        view->pollEvents();
    }
    void mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        // Motion and button events fill different members of the SDL_Event union, each with its
        // own windowID, so the right one must be chosen.
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = windowId();
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = windowId();
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        push(e);
    }
    void key(SDL_Keycode sym, Uint16 mod = KMOD_NONE, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = windowId();
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat;
        push(e);
    }
    void window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = windowId();
        e.window.event = what;
        push(e);
    }
    Recorder* recorder = nullptr;
};

}  // namespace

TEST_F(InputRoutingTest, MouseBecomesTouchZeroInViewCoordinates) {
    // Motion without a pressed button produces no touch.
    mouse(SDL_MOUSEMOTION, 5, 5);  // not held: nothing
    mouse(SDL_MOUSEBUTTONDOWN, 30, 40);
    mouse(SDL_MOUSEMOTION, 35, 45);
    mouse(SDL_MOUSEBUTTONUP, 36, 46);
    const std::vector<TouchEvent> expected = {
        {'b', 0, 30, 40, true}, {'m', 0, 35, 45, true}, {'e', 0, 36, 46, true}};
    EXPECT_EQ(recorder->touches, expected);
}

TEST_F(InputRoutingTest, KeysBecomeTouchesAndShiftFunctionKeysKeypadMessages) {
    struct Case {
        const char* name;
        SDL_Keycode sym;
        Uint16 mod;
        int code;
        std::vector<int> kinds;
    };
    const Case cases[] = {
        {"F9", SDLK_F9, KMOD_NONE, 120, {}},
        {"Shift+F9", SDLK_F9, KMOD_LSHIFT, 120, {}},
        {"F1", SDLK_F1, KMOD_NONE, 112, {}},
        {"Shift+F1 back", SDLK_F1, KMOD_LSHIFT, 112, {1}},
        {"Shift+F2 menu", SDLK_F2, KMOD_RSHIFT, 113, {2}},
        {"Shift+F3 volume down", SDLK_F3, KMOD_LSHIFT, 114, {4}},
        {"Shift+F4 volume up", SDLK_F4, KMOD_LSHIFT, 115, {3}},
        {"letter", SDLK_q, KMOD_NONE, 'Q', {}},
        {"digit", SDLK_7, KMOD_NONE, '7', {}},
        {"Esc back", SDLK_ESCAPE, KMOD_NONE, 27, {1}},
        {"Shift+Esc back", SDLK_ESCAPE, KMOD_LSHIFT, 27, {1}},
        {"left arrow", SDLK_LEFT, KMOD_NONE, 37, {}},
        {"down arrow", SDLK_DOWN, KMOD_NONE, 40, {}},
    };
    for (const Case& c : cases) {
        recorder->touches.clear();
        recorder->kinds.clear();
        key(c.sym, c.mod);
        const std::vector<TouchEvent> expected = {{'b', c.code, 0, 0, true}};
        EXPECT_EQ(recorder->touches, expected) << c.name;
        EXPECT_EQ(recorder->kinds, c.kinds) << c.name;
    }
    recorder->touches.clear();
    key(SDLK_F9, KMOD_NONE, true);
    key(SDLK_F9, KMOD_NONE, true);
    // Auto-repeat events are not filtered out, so each repeat is a further touch.
    EXPECT_EQ(recorder->touches.size(), 2u) << "auto-repeat delivers further presses";
}

TEST_F(InputRoutingTest, TypedTextReachesTheAttachedField) {
    CCTextFieldTTF* field = CCTextFieldTTF::textFieldWithPlaceHolder("name", "Arial", 20);
    ASSERT_NE(field, nullptr);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = windowId();
    std::strcpy(text.text.text, "\xc3\xa4");
    push(text);
    // Text input arriving while no field is attached is dropped.
    EXPECT_STREQ(field->getString(), "") << "nothing attached yet";

    // Attaching starts SDL text input, which is what later SDL_TEXTINPUT events depend on.
    ASSERT_TRUE(field->attachWithIME());
    EXPECT_TRUE(SDL_IsTextInputActive());
    push(text);
    std::strcpy(text.text.text, "b");
    push(text);
    EXPECT_STREQ(field->getString(), "\xc3\xa4" "b");
    // Backspace removes the "b" appended last, leaving the two-byte UTF-8 character intact.
    key(SDLK_BACKSPACE);
    EXPECT_STREQ(field->getString(), "\xc3\xa4");
    key(SDLK_RETURN);
    EXPECT_FALSE(SDL_IsTextInputActive()) << "Enter detaches the field";
    push(text);
    // After Enter detaches the field, further text is not added.
    EXPECT_STREQ(field->getString(), "\xc3\xa4");
}

TEST_F(InputRoutingTest, MinimiseRestoreAndClose) {
    TestApp app;
    window(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_EQ(app.background, 1);
    window(SDL_WINDOWEVENT_RESTORED);
    EXPECT_EQ(app.foreground, 1);
    // A restore counts as a return to the foreground only after a minimise.
    window(SDL_WINDOWEVENT_RESTORED);  // restored from maximised: not a return from the background
    EXPECT_EQ(app.foreground, 1);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    // mainLoop must run once for the quit to reach the director.
    CCDirector::sharedDirector()->mainLoop();
    EXPECT_TRUE(CCDirector::sharedDirector()->hasEnded());
}

// Closing the window asks the application, which may hold it (to ask the player); SDL_QUIT ends at once.
TEST_F(InputRoutingTest, CloseAsksTheApplicationAndQuitEndsAtOnce) {
    CCDirector* director = CCDirector::sharedDirector();
    TestApp app;
    app.holdClose = true;
    window(SDL_WINDOWEVENT_CLOSE);
    // A close that the application holds still counts one request, but the director does not end.
    director->mainLoop();
    EXPECT_EQ(app.closeRequests, 1);
    EXPECT_FALSE(director->hasEnded()) << "the application held the close";

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    director->mainLoop();
    // Quit ends the director without going through windowCloseRequested.
    EXPECT_EQ(app.closeRequests, 1) << "SDL_QUIT is no close request";
    EXPECT_TRUE(director->hasEnded());
}

TEST_F(InputRoutingTest, CloseEndsTheDirectorByDefault) {
    TestApp app;
    window(SDL_WINDOWEVENT_CLOSE);
    // With holdClose false, the base windowCloseRequested runs and ends the director.
    CCDirector::sharedDirector()->mainLoop();
    EXPECT_EQ(app.closeRequests, 1);
    EXPECT_TRUE(CCDirector::sharedDirector()->hasEnded());
}

// The loop rests in waitForEvents and, once input is pending, handles it with pollEvents before its next frame.
// Input that arrives during the wait is handled by that first poll, behind whatever SDL itself left queued.
TEST_F(InputRoutingTest, InputThatEndsAWaitIsHandledByTheFirstPoll) {
    for (int wait = 0; wait < 2; ++wait) {
        // Drains anything already queued, so the wait below starts from an empty queue and times
        // out after 1 ms.
        view->pollEvents();
        view->waitForEvents(std::chrono::milliseconds(1));
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = windowId();
        e.key.keysym.sym = SDLK_ESCAPE;
        SDL_PushEvent(&e);
        ASSERT_TRUE(view->hasPendingEvents());
        // pollEvents returns true here because it handled the pending Escape. Escape maps to back,
        // so kinds grows by one each round: 1, then 2.
        EXPECT_TRUE(view->pollEvents());
        EXPECT_EQ(recorder->kinds.size(), static_cast<size_t>(wait + 1)) << "after wait " << wait + 1;
        EXPECT_FALSE(view->hasPendingEvents());
    }
}
