#pragma once
// PNG and JPEG decoding from memory into premultiplied RGBA.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace cocos2d {

struct DecodedImage {
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
    std::vector<uint8_t> rgba;  // width * height * 4, premultiplied, first row at the top
};

// Larger images are refused before any pixel memory is taken (a hostile header cannot make us allocate GBs).
inline constexpr int kMaxImageSide = 8192;

enum class ImageFormat { Unknown, Png, Jpeg };
ImageFormat detectImageFormat(const uint8_t* data, size_t size);

bool decodePng(const uint8_t* data, size_t size, DecodedImage& out, std::string* error = nullptr);
bool decodeJpeg(const uint8_t* data, size_t size, DecodedImage& out, std::string* error = nullptr);
// By content, whatever the file name says.
bool decodeImage(const uint8_t* data, size_t size, DecodedImage& out, std::string* error = nullptr);

void premultiplyAlpha(std::vector<uint8_t>& rgba);

}  // namespace cocos2d
