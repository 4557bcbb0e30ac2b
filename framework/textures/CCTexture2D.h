#pragma once
// A texture: size in pixels and in points (they differ for text rendered at the screen's real pixel scale),
// premultiplied pixels that reach GL on first draw, so sizes are known without a window.

#include "framework/base/CCGeometry.h"
#include "framework/base/CCObject.h"
#include "framework/base/ccTypes.h"
#include "framework/render/GpuTexture.h"

namespace cocos2d {

class CCImage;

class CCTexture2D : public CCObject {
public:
    CCTexture2D() = default;

    bool initWithImage(CCImage* image);
    // Renders text through BitmapDC at the current text pixel scale. Empty text or no usable font: false.
    bool initWithString(const char* text, const char* fontName, float fontSize, const CCSize& dimensions,
                        CCTextAlignment hAlignment, CCVerticalTextAlignment vAlignment);
    bool initWithString(const char* text, const char* fontName, float fontSize);
    // Premultiplied RGBA, first row at the top; pixelScale pixels per point.
    bool initWithPixels(int pixelsWide, int pixelsHigh, std::vector<uint8_t> rgba, float pixelScale = 1.f);
    // Wraps a texture the renderer made (a render target's).
    bool initWithGpuTexture(const render::TexturePtr& texture, float pixelScale = 1.f);

    unsigned int getPixelsWide() const { return m_texture ? static_cast<unsigned>(m_texture->width()) : 0; }
    unsigned int getPixelsHigh() const { return m_texture ? static_cast<unsigned>(m_texture->height()) : 0; }
    // In points.
    const CCSize& getContentSize() const { return m_contentSize; }
    CCSize getContentSizeInPixels() const { return CCSize(float(getPixelsWide()), float(getPixelsHigh())); }
    float getPixelScale() const { return m_pixelScale; }
    // The GL name (0 without a GL context).
    GLuint getName() const { return m_texture ? m_texture->glName() : 0; }
    bool hasPremultipliedAlpha() const { return true; }
    GLfloat getMaxS() const { return 1.f; }
    GLfloat getMaxT() const { return 1.f; }
    const render::TexturePtr& gpuTexture() const { return m_texture; }

    // Pixels per point that text is rendered at: the window sets its real scale so text stays crisp on HiDPI.
    static void setTextPixelScale(float scale);
    static float textPixelScale();

private:
    render::TexturePtr m_texture;
    CCSize m_contentSize;
    float m_pixelScale = 1.f;
};

}  // namespace cocos2d
