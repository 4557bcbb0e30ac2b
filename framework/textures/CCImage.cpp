/*
 * Fills an image from encoded bytes, a file or already-decoded pixels; the decoders write into
 * m_image, which the getters read and takeImage hands on to a texture.
 */
#include "framework/textures/CCImage.h"

#include <cstdio>
#include <memory>

#include "framework/platform/CCFileUtils.h"

namespace cocos2d {

bool CCImage::initWithImageData(void* data, int length, EImageFormat) {
    if (!data || length <= 0) return false;
    std::string error;
    if (!decodeImage(static_cast<const uint8_t*>(data), static_cast<size_t>(length), m_image, &error)) return false;
    return true;
}

bool CCImage::initWithImageFile(const char* path, EImageFormat format) {
    if (!path) return false;
    unsigned long size = 0;
    // The file buffer is owned by unique_ptr and released on every return path.
    std::unique_ptr<unsigned char[]> data(CCFileUtils::sharedFileUtils()->getFileData(path, "rb", &size));
    // Empty files and files over 0x7FFFFFFF bytes are refused before decoding.
    if (!data || size == 0 || size > 0x7FFFFFFFul) return false;
    std::string error;
    if (!decodeImage(data.get(), size, m_image, &error)) {
        std::fprintf(stderr, "image %s: %s\n", path, error.c_str());
        return false;
    }
    (void)format;
    return true;
}

bool CCImage::initWithPixels(int width, int height, std::vector<uint8_t> rgba) {
    // The buffer must be exactly width × height × 4 bytes: 2×3 needs 24.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) return false;
    m_image.width = width;
    m_image.height = height;
    m_image.hasAlpha = true;
    m_image.rgba = std::move(rgba);
    return true;
}

}  // namespace cocos2d
