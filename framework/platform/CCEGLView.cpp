#include "framework/platform/CCEGLView.h"

#include <SDL.h>

#include "framework/director/CCDirector.h"
#include "framework/input/CCIMEDispatcher.h"
#include "framework/input/CCKeypadDispatcher.h"
#include "framework/platform/CCApplication.h"
#include "framework/platform/CCEGLViewKeyMap.h"
#include "framework/render/GlWindow.h"
#include "framework/render/Renderer.h"
#include "framework/text/CCStatsDisplayLabels.h"
#include "framework/textures/CCTexture2D.h"

namespace cocos2d {

namespace {
CCEGLView* g_sharedView = nullptr;

// Keypad message kinds of Shift + F1..F4: back, menu, volume down, volume up.
constexpr unsigned kKeypadBack = 1, kKeypadMenu = 2, kKeypadVolumeUp = 3, kKeypadVolumeDown = 4;
}  // namespace

CCEGLView* CCEGLView::sharedOpenGLView() {
    if (g_sharedView) return g_sharedView;
    auto* view = new CCEGLView();
    if (!view->create()) {
        delete view;
        return nullptr;
    }
    g_sharedView = view;
    return view;
}

void CCEGLView::purgeSharedOpenGLView() {
    CCEGLView* view = g_sharedView;
    g_sharedView = nullptr;
    if (!view) return;
    CCDirector* director = CCDirector::sharedDirector();
    if (director->getOpenGLView() == view) director->setOpenGLView(nullptr);
    delete view;
}

CCEGLView::~CCEGLView() {
    CCStatsDisplayLabels::uninstall();
    if (g_sharedView == this) g_sharedView = nullptr;
}

bool CCEGLView::create() {
    m_obFrameSize = CCSize(480, 320);
    m_window = render::GlWindow::create(480, 320, m_sViewName.empty() ? "" : m_sViewName);
    if (!m_window) return false;
    // SDL starts with text input on; it only belongs on while a text field is attached.
    SDL_StopTextInput();
    CCTexture2D::setTextPixelScale(getPixelScale());
    CCStatsDisplayLabels::install();
    return true;
}

void CCEGLView::end() {
    m_window.reset();
    CCStatsDisplayLabels::uninstall();
}

void CCEGLView::setFrameSize(float width, float height) {
    CCEGLViewProtocol::setFrameSize(width, height);
    if (m_window) {
        m_window->setSize(static_cast<int>(width), static_cast<int>(height));
        // The window was made before its size was known; it is shown only at the first frame, so moving it
        // now means it first appears whole and centred.
        m_window->centreOnDisplay();
        CCTexture2D::setTextPixelScale(getPixelScale());
    }
}

void CCEGLView::setWindowTitle(const char* title) {
    setViewName(title);
    if (m_window) m_window->setTitle(title ? title : "");
}

float CCEGLView::getPixelScale() const { return m_window ? m_window->pixelScale() : 1.f; }

void CCEGLView::beginFrame() {
    if (!m_window) return;
    if (!m_shown) {
        m_window->show();
        m_shown = true;
    }
    m_window->makeCurrent();
    CCStatsDisplayLabels::install();  // again, in case the director was made anew
    int pw = 0, ph = 0;
    m_window->drawableSize(pw, ph);
    render::Renderer::instance().beginFrame(pw, ph, m_obFrameSize.width, m_obFrameSize.height);
}

void CCEGLView::swapBuffers() {
    if (!m_window) return;
    if (render::Renderer::instance().endFrame()) m_window->swap();
}

void CCEGLView::setIMEKeyboardState(bool open) {
    if (!m_window) return;
    if (open) SDL_StartTextInput();
    else SDL_StopTextInput();
}

bool CCEGLView::pollEvents() {
    if (!m_window) return false;
    SDL_Event event;
    bool any = false;
    while (m_window && SDL_PollEvent(&event)) {
        handleEvent(event);
        any = true;
    }
    return any;
}

bool CCEGLView::hasPendingEvents() {
    if (!m_window) return false;
    SDL_PumpEvents();
    return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
}

void CCEGLView::waitForEvents(std::chrono::milliseconds timeout) {
    if (!m_window) {
        CCEGLViewProtocol::waitForEvents(timeout);
        return;
    }
    // A null event leaves the event in the queue.
    SDL_WaitEventTimeout(nullptr, static_cast<int>(timeout.count()));
#if SDL_VERSION_ATLEAST(2, 0, 18)
    // Before it sleeps the wait queues SDL's end-of-poll marker, so the input that wakes it lies behind the marker
    // and the next poll would stop short of it: the input would wait a frame. Without the marker that poll takes it.
    SDL_FlushEvent(SDL_POLLSENTINEL);
#endif
}

void CCEGLView::toView(int windowX, int windowY, float& x, float& y) const {
    int w = 0, h = 0;
    m_window->windowSize(w, h);
    // The window may have been resized by the window manager; view coordinates stay in frame units.
    x = w > 0 ? windowX * m_obFrameSize.width / w : static_cast<float>(windowX);
    y = h > 0 ? windowY * m_obFrameSize.height / h : static_cast<float>(windowY);
}

void CCEGLView::onKeyDown(int sdlKey, bool shift) {
    const int code = virtualKeyFromSdl(sdlKey);
    if (code != 0) handleKeyTouch(code);
    if (shift && code >= kVK_F1 && code <= kVK_F4) {
        static const unsigned kinds[] = {kKeypadBack, kKeypadMenu, kKeypadVolumeDown, kKeypadVolumeUp};
        CCDirector::sharedDirector()->getKeypadDispatcher()->dispatchKeypadMSG(kinds[code - kVK_F1]);
    }
    // On Linux desktops Esc is the back key, beside Shift+F1.
    if (code == kVK_ESCAPE) CCDirector::sharedDirector()->getKeypadDispatcher()->dispatchKeypadMSG(kKeypadBack);
    // Editing keys of the text field: the attached field (if any) gets them.
    if (code == kVK_BACK) CCIMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
    else if (code == kVK_RETURN) CCIMEDispatcher::sharedDispatcher()->dispatchInsertText("\n", 1);
}

void CCEGLView::handleEvent(const SDL_Event& event) {
    if (!m_window) return;
    const bool ours = [&] {
        switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return event.button.windowID == m_window->id();
        case SDL_MOUSEMOTION: return event.motion.windowID == m_window->id();
        case SDL_KEYDOWN: return event.key.windowID == 0 || event.key.windowID == m_window->id();
        case SDL_WINDOWEVENT: return event.window.windowID == m_window->id();
        default: return true;
        }
    }();
    if (!ours) return;
    int id = 0;
    float x = 0, y = 0;
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button != SDL_BUTTON_LEFT || m_mouseDown) break;
        m_mouseDown = true;
        SDL_CaptureMouse(SDL_TRUE);
        toView(event.button.x, event.button.y, x, y);
        handleTouchesBegin(1, &id, &x, &y);
        break;
    case SDL_MOUSEMOTION:
        if (!m_mouseDown) break;
        toView(event.motion.x, event.motion.y, x, y);
        handleTouchesMove(1, &id, &x, &y);
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button != SDL_BUTTON_LEFT || !m_mouseDown) break;
        m_mouseDown = false;
        SDL_CaptureMouse(SDL_FALSE);
        toView(event.button.x, event.button.y, x, y);
        handleTouchesEnd(1, &id, &x, &y);
        break;
    case SDL_KEYDOWN:  // auto-repeats included: each is another key press
        onKeyDown(event.key.keysym.sym, (event.key.keysym.mod & KMOD_SHIFT) != 0 || (SDL_GetModState() & KMOD_SHIFT));
        break;
    case SDL_TEXTINPUT:
        CCIMEDispatcher::sharedDispatcher()->dispatchInsertText(event.text.text,
                                                                static_cast<int>(SDL_strlen(event.text.text)));
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
            if (!m_minimised) {
                m_minimised = true;
                if (CCApplication* app = CCApplication::sharedApplication()) app->applicationDidEnterBackground();
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
            if (m_minimised) {
                m_minimised = false;
                if (CCApplication* app = CCApplication::sharedApplication()) app->applicationWillEnterForeground();
            }
            render::Renderer::instance().invalidate();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            // The application may let the game ask first (unsaved work); see GlWindow for why SDL_QUIT does not
            // follow this event.
            if (CCApplication* app = CCApplication::sharedApplication()) app->windowCloseRequested();
            else CCDirector::sharedDirector()->end();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_SHOWN: render::Renderer::instance().invalidate(); break;
        default: break;
        }
        break;
    // A request to end at once (a signal that reached SDL, the session ending): no question asked.
    case SDL_QUIT: CCDirector::sharedDirector()->end(); break;
    default: break;
    }
}

}  // namespace cocos2d
