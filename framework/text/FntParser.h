#pragma once
// Reader for AngelCode bitmap-font descriptions in their text form (.fnt).

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

namespace cocos2d {

struct FntGlyph {
    int x = 0, y = 0, width = 0, height = 0;  // rectangle in the page image, pixels
    int xOffset = 0, yOffset = 0, xAdvance = 0;
    int page = 0;
};

struct FntFont {
    int lineHeight = 0;
    int base = 0;
    std::map<int, std::string> pages;              // page id -> image file, relative to the .fnt
    std::unordered_map<uint32_t, FntGlyph> glyphs;  // by Unicode code point
    std::map<std::pair<uint32_t, uint32_t>, int> kerning;

    int kerningBetween(uint32_t first, uint32_t second) const {
        const auto it = kerning.find({first, second});
        return it == kerning.end() ? 0 : it->second;
    }
};

// False (with a reason) when the text has no "common" line or no page. Lines that make no sense (a glyph with
// an id outside Unicode, negative sizes, an unknown keyword) are skipped.
bool parseFnt(const char* data, size_t size, FntFont& out, std::string* error = nullptr);

}  // namespace cocos2d
