/*
 * Builds textures from pixels, images, renderer textures or text, and stores the size in points as
 * pixels divided by the pixel scale. Text is drawn by BitmapDC at a process-wide text pixel scale,
 * and its texture keeps that scale, so a bitmap drawn at scale 2 has the point size of one drawn
 * at scale 1.
 */
#include "framework/textures/CCTexture2D.h"

#include "framework/text/BitmapDC.h"
#include "framework/textures/CCImage.h"

namespace cocos2d {

namespace {
float g_textPixelScale = 1.f;
}

// A non-positive scale falls back to 1, so the division into points never uses zero or a negative
// number.
void CCTexture2D::setTextPixelScale(float scale) { g_textPixelScale = scale > 0 ? scale : 1.f; }
float CCTexture2D::textPixelScale() { return g_textPixelScale; }

bool CCTexture2D::initWithPixels(int pixelsWide, int pixelsHigh, std::vector<uint8_t> rgba, float pixelScale) {
    if (pixelsWide <= 0 || pixelsHigh <= 0 || rgba.size() != static_cast<size_t>(pixelsWide) * pixelsHigh * 4)
        return false;
    m_pixelScale = pixelScale > 0 ? pixelScale : 1.f;
    m_texture = std::make_shared<render::GpuTexture>(pixelsWide, pixelsHigh, std::move(rgba));
    // Example: 200×100 pixels at scale 2 gives 100×50 points.
    m_contentSize = CCSize(pixelsWide / m_pixelScale, pixelsHigh / m_pixelScale);
    return true;
}

bool CCTexture2D::initWithGpuTexture(const render::TexturePtr& texture, float pixelScale) {
    if (!texture) return false;
    m_pixelScale = pixelScale > 0 ? pixelScale : 1.f;
    m_texture = texture;
    m_contentSize = CCSize(texture->width() / m_pixelScale, texture->height() / m_pixelScale);
    return true;
}

bool CCTexture2D::initWithImage(CCImage* image) {
    if (!image || !image->getData()) return false;
    // The pixels are taken from the image rather than copied, so one CCImage feeds one texture.
    DecodedImage decoded = image->takeImage();
    return initWithPixels(decoded.width, decoded.height, std::move(decoded.rgba));
}

bool CCTexture2D::initWithString(const char* text, const char* fontName, float fontSize, const CCSize& dimensions,
                                 CCTextAlignment hAlignment, CCVerticalTextAlignment vAlignment) {
    if (!text || !*text) return false;
    BitmapDC& dc = BitmapDC::sharedBitmapDC();
    // The size is rounded to the nearest whole pixel: 12.6 becomes 13.
    dc.setFont(fontName ? fontName : "", static_cast<int>(fontSize + 0.5f));
    TextBitmap bitmap = dc.drawText(text, dimensions.width, dimensions.height, static_cast<int>(hAlignment),
                                    static_cast<int>(vAlignment), g_textPixelScale);
    // Text that produces no pixels, or no usable font, gives false.
    if (bitmap.width <= 0 || bitmap.height <= 0) return false;
    return initWithPixels(bitmap.width, bitmap.height, std::move(bitmap.rgba), g_textPixelScale);
}

bool CCTexture2D::initWithString(const char* text, const char* fontName, float fontSize) {
    return initWithString(text, fontName, fontSize, CCSizeZero, kCCTextAlignmentCenter, kCCVerticalTextAlignmentTop);
}

}  // namespace cocos2d
