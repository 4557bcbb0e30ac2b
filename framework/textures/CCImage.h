#pragma once
// A decoded image (PNG or JPEG) in premultiplied RGBA, the source of a texture.

#include <string>

#include "framework/base/CCObject.h"
#include "framework/textures/ImageDecoder.h"

namespace cocos2d {

class CCImage : public CCObject {
public:
    enum EImageFormat { kFmtJpg = 0, kFmtPng, kFmtRawData, kFmtUnKnown };

    CCImage() = default;

    // The format is taken from the data itself; format only names what the caller expects.
    bool initWithImageData(void* data, int length, EImageFormat format = kFmtUnKnown);
    // Reads the file through the file utilities (archive first, then disk).
    bool initWithImageFile(const char* path, EImageFormat format = kFmtUnKnown);
    // Already-decoded premultiplied RGBA.
    bool initWithPixels(int width, int height, std::vector<uint8_t> rgba);

    unsigned short getWidth() const { return static_cast<unsigned short>(m_image.width); }
    unsigned short getHeight() const { return static_cast<unsigned short>(m_image.height); }
    unsigned char* getData() { return m_image.rgba.empty() ? nullptr : m_image.rgba.data(); }
    bool hasAlpha() const { return m_image.hasAlpha; }
    bool isPremultipliedAlpha() const { return true; }
    const DecodedImage& image() const { return m_image; }
    // Hands the pixels over (a texture takes them without a copy).
    DecodedImage takeImage() { return std::move(m_image); }

private:
    DecodedImage m_image;
};

}  // namespace cocos2d
