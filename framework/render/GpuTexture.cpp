/*
 * Manages a texture's CPU pixels and its GL name across GL contexts. glName uploads on demand and
 * records the renderer's context generation, so a name from an earlier context is regenerated
 * rather than reused or deleted. After uploading pixels of a shared texture it drops the CPU copy
 * and registers the texture with the renderer, and keepPixelsOnCpu reads the pixels back while
 * that context is still current.
 */
#include "framework/render/GpuTexture.h"

#include <GL/glew.h>

#include <atomic>

#include "framework/render/Renderer.h"

namespace cocos2d::render {

namespace {
uint64_t nextSerial() {
    // Starts at 1 and is atomic, so textures made on any thread get distinct serials.
    static std::atomic<uint64_t> serial{1};
    return serial++;
}
}  // namespace

GpuTexture::GpuTexture(int width, int height, std::vector<uint8_t> pixels)
    : m_width(width), m_height(height), m_pixels(std::move(pixels)), m_serial(nextSerial()) {
    // A buffer of the wrong length becomes transparent black: a 2x2 texture needs 16 bytes, so 15
    // bytes give 16 zeros.
    if (m_pixels.size() != static_cast<size_t>(width) * height * 4) m_pixels.assign(size_t(width) * height * 4, 0);
}

std::shared_ptr<GpuTexture> GpuTexture::createRenderable(int width, int height) {
    std::shared_ptr<GpuTexture> t(new GpuTexture());
    t->m_width = width;
    t->m_height = height;
    t->m_serial = nextSerial();
    t->m_renderable = true;
    return t;
}

GpuTexture::~GpuTexture() {
    // Only a name made in the current context generation is deleted.
    if (m_name && Renderer::instance().contextGeneration() == m_contextGeneration) glDeleteTextures(1, &m_name);
}

unsigned GpuTexture::glName() {
    Renderer& renderer = Renderer::instance();
    if (!renderer.isReady()) return 0;
    // A name from an older generation falls through: a new one is generated and the pixels are
    // uploaded again.
    if (m_name && m_contextGeneration == renderer.contextGeneration()) return m_name;
    m_name = 0;
    glGenTextures(1, &m_name);
    m_contextGeneration = renderer.contextGeneration();
    glBindTexture(GL_TEXTURE_2D, m_name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Render targets get storage with no data, as GL fills them when drawn into.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_width, m_height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 m_renderable || m_pixels.empty() ? nullptr : m_pixels.data());
    renderer.forgetBoundTexture();
    // GL keeps its own copy (in main memory with a software driver), so ours would only double the footprint.
    // Only a texture the renderer can reach again (shared ownership) may drop it: it is read back on shutdown.
    if (!m_renderable && !m_pixels.empty() && !weak_from_this().expired()) {
        // Swapping with an empty vector frees the capacity, which clear would keep.
        std::vector<uint8_t>().swap(m_pixels);
        m_pixelsOnGpuOnly = true;
        renderer.rememberUploaded(weak_from_this());
    }
    return m_name;
}

const std::vector<uint8_t>& GpuTexture::pixels() {
    keepPixelsOnCpu();
    return m_pixels;
}

void GpuTexture::keepPixelsOnCpu() {
    if (!m_pixelsOnGpuOnly) return;
    Renderer& renderer = Renderer::instance();
    // The buffer is zeroed first, so without a matching context the result is transparent black,
    // and the GPU-only flag is cleared either way.
    m_pixels.assign(static_cast<size_t>(m_width) * m_height * 4, 0);
    m_pixelsOnGpuOnly = false;
    if (!m_name || !renderer.isReady() || m_contextGeneration != renderer.contextGeneration()) return;
    glBindTexture(GL_TEXTURE_2D, m_name);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, m_pixels.data());
    renderer.forgetBoundTexture();
}

}  // namespace cocos2d::render
