/*
 * Wraps a renderable texture in a framebuffer and routes drawing into it through the renderer's
 * target stack, with begin pushing and end popping.
 */
#include "framework/render/RenderTarget.h"

#include <GL/glew.h>

#include <cmath>

#include "framework/render/Renderer.h"

namespace cocos2d::render {

RenderTarget::RenderTarget(float width, float height, float pixelScale) : m_width(width), m_height(height) {
    // Pixel size rounds points times scale: 100 points at 1.5 give 150 pixels, and a size rounding
    // to 0 or less becomes 1.
    const int pw = static_cast<int>(std::lround(width * pixelScale));
    const int ph = static_cast<int>(std::lround(height * pixelScale));
    m_texture = GpuTexture::createRenderable(pw > 0 ? pw : 1, ph > 0 ? ph : 1);
    Renderer& renderer = Renderer::instance();
    // Without a context the texture exists but no framebuffer does, so isValid stays false.
    if (!renderer.isReady()) return;
    const unsigned name = m_texture->glName();
    glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Recorded so the destructor skips deleting a framebuffer from an older context.
    m_generation = renderer.contextGeneration();
    if (!complete) {
        glDeleteFramebuffers(1, &m_framebuffer);
        m_framebuffer = 0;
    }
}

RenderTarget::~RenderTarget() {
    // A target destroyed while active pops itself, keeping the renderer's target stack balanced.
    if (m_active) end();
    if (m_framebuffer && Renderer::instance().contextGeneration() == m_generation)
        glDeleteFramebuffers(1, &m_framebuffer);
}

void RenderTarget::begin(bool clear) {
    // A second begin while active does nothing, so one target never pushes twice.
    if (!isValid() || m_active) return;
    m_active = true;
    Renderer::instance().pushTarget(m_framebuffer, m_texture->width(), m_texture->height(), m_width, m_height,
                                    clear);
}

void RenderTarget::end() {
    if (!m_active) return;
    m_active = false;
    Renderer::instance().popTarget();
}

}  // namespace cocos2d::render
