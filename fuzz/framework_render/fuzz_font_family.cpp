/*
 * Passes arbitrary bytes to the font family-name reader; a crash is the only failure.
 */
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/text/FontFamilyName.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string name = cocos2d::getFontFamilyName(data, size);
    (void)name;
    return 0;
}
