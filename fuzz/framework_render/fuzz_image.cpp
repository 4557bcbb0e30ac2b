/*
 * Decodes arbitrary bytes as an image; a success whose RGBA buffer is not width*height*4 bytes
 * traps.
 */
#include <cstddef>
#include <cstdint>

#include "framework/textures/ImageDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cocos2d::DecodedImage image;
    if (cocos2d::decodeImage(data, size, image) &&
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4)
        __builtin_trap();
    return 0;
}
