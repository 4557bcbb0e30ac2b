#include "framework/render/GlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "framework/render/Renderer.h"

namespace cocos2d::render {

std::unique_ptr<GlWindow> GlWindow::create(int width, int height, const std::string& title) {
    // Closing the window is only its close event, which the game may answer with a question; SDL would
    // otherwise follow it with SDL_QUIT, which ends the game at once.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "window: SDL video: %s\n", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<GlWindow> w(new GlWindow());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    w->m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->m_window) {
        std::fprintf(stderr, "window: %s\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // A new context becomes current at once: textures only the old one holds are read back while it still is.
    if (Renderer::instance().isReady()) Renderer::instance().keepTexturePixelsOnCpu();
    w->m_context = SDL_GL_CreateContext(w->m_window);
    if (!w->m_context || SDL_GL_MakeCurrent(w->m_window, w->m_context) != 0 || !Renderer::instance().initGL()) {
        std::fprintf(stderr, "window: no usable OpenGL 2.1 context: %s\n", SDL_GetError());
        return nullptr;  // the destructor releases what was made
    }
    SDL_GL_SetSwapInterval(0);  // the application loop paces frames itself
    return w;
}

GlWindow::~GlWindow() {
    if (m_context) {
        Renderer::instance().shutdownGL();
        SDL_GL_DeleteContext(m_context);
    }
    // SDL video stays up for the process: shutting it down unloads the GL driver, and a window opened later
    // would load it again.
    if (m_window) SDL_DestroyWindow(m_window);
}

void GlWindow::show() {
    SDL_ShowWindow(m_window);
    Renderer::instance().invalidate();
}

void GlWindow::setTitle(const std::string& title) { SDL_SetWindowTitle(m_window, title.c_str()); }

void GlWindow::setSize(int width, int height) {
    SDL_SetWindowSize(m_window, width, height);
    Renderer::instance().invalidate();
}

void GlWindow::centreOnDisplay() {
    int display = SDL_GetWindowDisplayIndex(m_window);
    if (display < 0) display = 0;
    SDL_Rect area{};
    if (SDL_GetDisplayUsableBounds(display, &area) != 0 && SDL_GetDisplayBounds(display, &area) != 0) return;
    int w = 0, h = 0;
    windowSize(w, h);
    const int x = area.x + std::max(0, (area.w - w) / 2);
    const int y = area.y + std::max(0, (area.h - h) / 2);
    SDL_SetWindowPosition(m_window, x, y);
}

void GlWindow::windowSize(int& width, int& height) const { SDL_GetWindowSize(m_window, &width, &height); }

void GlWindow::drawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(m_window, &width, &height); }

float GlWindow::pixelScale() const {
    int w = 0, h = 0, pw = 0, ph = 0;
    windowSize(w, h);
    drawableSize(pw, ph);
    return w > 0 && pw > 0 ? static_cast<float>(pw) / static_cast<float>(w) : 1.f;
}

void GlWindow::swap() { SDL_GL_SwapWindow(m_window); }

void GlWindow::makeCurrent() {
    if (SDL_GL_GetCurrentContext() != m_context) SDL_GL_MakeCurrent(m_window, m_context);
}

unsigned GlWindow::id() const { return SDL_GetWindowID(m_window); }

}  // namespace cocos2d::render
