#pragma once
// A texture as the renderer sees it: premultiplied RGBA pixels kept on the CPU side until they are uploaded to GL
// on first use (so sizes and pixels work without a window). Once uploaded, GL holds the only copy; the renderer
// reads it back before its context goes away, so the texture survives a new context.

#include <cstdint>
#include <memory>
#include <vector>

namespace cocos2d::render {

class GpuTexture : public std::enable_shared_from_this<GpuTexture> {
public:
    // pixels: width * height * 4 bytes, premultiplied RGBA, first row at the top.
    GpuTexture(int width, int height, std::vector<uint8_t> pixels);
    // A texture GL draws into (render targets); it has no CPU pixels.
    static std::shared_ptr<GpuTexture> createRenderable(int width, int height);
    ~GpuTexture();
    GpuTexture(const GpuTexture&) = delete;
    GpuTexture& operator=(const GpuTexture&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    // The pixels; read back from GL (whose context must be current) when only GL holds them.
    const std::vector<uint8_t>& pixels();
    // Unique per texture content; frames are compared by it.
    uint64_t serial() const { return m_serial; }
    // The GL name, uploading first when needed; 0 without a GL context.
    unsigned glName();
    // Render targets draw with the first row at the bottom.
    bool isFlippedY() const { return m_renderable; }
    // Copies the pixels back from GL into CPU memory when only GL holds them; needs the texture's context current.
    void keepPixelsOnCpu();

private:
    GpuTexture() = default;
    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_pixels;
    uint64_t m_serial = 0;
    unsigned m_name = 0;
    uint64_t m_contextGeneration = 0;  // the GL context m_name belongs to
    bool m_renderable = false;
    bool m_pixelsOnGpuOnly = false;
};

using TexturePtr = std::shared_ptr<GpuTexture>;

}  // namespace cocos2d::render
