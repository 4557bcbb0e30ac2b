#pragma once
// An offscreen colour buffer (framebuffer object) that scenes are drawn into, for transitions and grid effects.

#include "framework/render/GpuTexture.h"

namespace cocos2d::render {

class RenderTarget {
public:
    // width x height points at the given pixel scale.
    RenderTarget(float width, float height, float pixelScale = 1.f);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // False without a GL context or when the driver refuses the framebuffer.
    bool isValid() const { return m_framebuffer != 0; }
    // Following draws go into this target (cleared to transparent when asked) until end().
    void begin(bool clear = true);
    void end();
    // The colour texture; its first row is the bottom one.
    const TexturePtr& texture() const { return m_texture; }

private:
    TexturePtr m_texture;
    unsigned m_framebuffer = 0;
    uint64_t m_generation = 0;
    float m_width, m_height;
    bool m_active = false;
};

}  // namespace cocos2d::render
