#pragma once
// Lays out and rasterises UTF-8 text with FreeType: line breaks, word wrapping at a width, horizontal and
// vertical alignment in a box, per-character fallback faces. The result is white with the glyph coverage as
// alpha (premultiplied), so a label's colour tints it.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/text/FontLibrary.h"
#include "framework/text/Utf8.h"

namespace cocos2d {

struct TextBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // first row at the top
};

// Alignment values as the label constants have them: 0 left/top, 1 centre, 2 right/bottom.
struct TextBox {
    int width = 0;   // pixels; 0 = as wide as the widest line, no wrapping
    int height = 0;  // pixels; 0 = as high as the lines
    int hAlign = 1;
    int vAlign = 0;
};

// Lines wrap at spaces, and between any two characters of scripts written without spaces, but never so that a
// line starts with closing punctuation (，。、；：！？）」』】 , . ; : ! ? ) ] }) or ends with opening punctuation
// (（「『【 ( [ {): such a mark moves to the next line together with its neighbour. Only a line that offers no
// other place breaks beside one.

// pixelSize is the em height in pixels. An empty text gives an empty bitmap.
TextBitmap rasterizeText(const std::string& utf8, FT_Face face, int pixelSize, const TextBox& box);

// The lines rasterizeText draws for the text at a box width in pixels (0: only line feeds break), each without
// its trailing spaces.
std::vector<std::string> wrapTextLines(const std::string& utf8, FT_Face face, int pixelSize, int width);

}  // namespace cocos2d
