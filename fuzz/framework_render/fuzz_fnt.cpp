/*
 * Parses arbitrary bytes as a bitmap-font description. When parsing succeeds, it reads every
 * glyph's fields, each glyph's kerning against itself and each page's file name, so a result that
 * is inconsistent fails here.
 */
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/text/FntParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cocos2d::FntFont font;
    std::string error;
    if (cocos2d::parseFnt(reinterpret_cast<const char*>(data), size, font, &error)) {
        // Walk what a label would use, so inconsistent results surface here.
        long sum = font.lineHeight + font.base;
        for (const auto& [id, g] : font.glyphs) sum += g.x + g.y + g.width + g.height + g.page + font.kerningBetween(id, id);
        for (const auto& [id, file] : font.pages) sum += static_cast<long>(file.size());
        (void)sum;
    }
    return 0;
}
