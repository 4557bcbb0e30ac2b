#pragma once
// The game's window: SDL2 with an OpenGL 2.1 context. Turns SDL events into touches, key touches, keypad
// messages, typed text and application background/foreground calls, and frames the director's drawing.

#include <memory>
#include <string>

#include "framework/platform/CCEGLViewProtocol.h"

union SDL_Event;

namespace cocos2d {

namespace render {
class GlWindow;
}

class CCEGLView : public CCEGLViewProtocol {
public:
    // Creates the window on first use; null when no window with a usable GL context can be made.
    static CCEGLView* sharedOpenGLView();
    // Closes and forgets the shared view (tests open several in one process).
    static void purgeSharedOpenGLView();

    ~CCEGLView() override;

    void end() override;
    bool isOpenGLReady() override { return m_window != nullptr; }
    // Presents the frame unless it equals the one already shown.
    void swapBuffers() override;
    // Starts or stops SDL text input (typed characters reach the attached text field).
    void setIMEKeyboardState(bool open) override;
    bool pollEvents() override;
    bool hasPendingEvents() override;
    void waitForEvents(std::chrono::milliseconds timeout) override;
    void beginFrame() override;
    // Resizes the window and centres it on its display.
    void setFrameSize(float width, float height) override;

    void setWindowTitle(const char* title);
    // Pixels per point of the drawable (above 1 on HiDPI screens).
    float getPixelScale() const;
    // One SDL event, as pollEvents handles it.
    void handleEvent(const SDL_Event& event);
    render::GlWindow* glWindow() const { return m_window.get(); }

private:
    CCEGLView() = default;
    bool create();
    void toView(int windowX, int windowY, float& x, float& y) const;
    void onKeyDown(int sdlKey, bool shift);

    std::unique_ptr<render::GlWindow> m_window;
    bool m_shown = false;
    bool m_mouseDown = false;
    bool m_minimised = false;
};

}  // namespace cocos2d
