#pragma once
// The SDL2 window with its OpenGL 2.1 context; creating it initialises the renderer.

#include <memory>
#include <string>

struct SDL_Window;

namespace cocos2d::render {

class GlWindow {
public:
    // A hidden window of width x height points; null when no window or usable GL context can be made.
    static std::unique_ptr<GlWindow> create(int width, int height, const std::string& title);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    void show();
    void setTitle(const std::string& title);
    void setSize(int width, int height);
    // Centres the window on the usable area of its display; a window larger than that area keeps its
    // top-left corner on it.
    void centreOnDisplay();
    void windowSize(int& width, int& height) const;
    // The drawable in real pixels (larger than the window size on HiDPI screens).
    void drawableSize(int& width, int& height) const;
    float pixelScale() const;
    void swap();
    // Makes this window's context the current one (another GL user may have switched it).
    void makeCurrent();
    unsigned id() const;
    SDL_Window* sdlWindow() const { return m_window; }

private:
    GlWindow() = default;
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
};

}  // namespace cocos2d::render
