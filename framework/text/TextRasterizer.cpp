/*
 * Turns UTF-8 text into a white RGBA bitmap whose alpha is glyph coverage, in two passes. layOut
 * decodes the text, picks a face per code point through FontLibrary, measures each advance in 26.6
 * fixed point and splits the text at line feeds. wrapParagraph breaks each paragraph into lines by
 * width and punctuation. rasterizeText sizes the bitmap from those lines or the box, positions
 * each line by alignment and blits each rendered glyph. wrapTextLines runs the same layout, so the
 * strings it returns are the lines that get drawn.
 */
#include "framework/text/TextRasterizer.h"

#include <algorithm>
#include <cmath>

namespace cocos2d {

namespace {

// Caps both bitmap sides and the wrap width.
constexpr int kMaxBitmapSide = 8192;

struct Glyph {
    uint32_t codepoint;
    FT_Face face;  // null: nothing can show it
    // In 1/64 pixel: a 10 px advance is 640.
    long advance;  // 26.6
};

bool isSpace(uint32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// Scripts written without spaces may break between any two characters.
bool breaksAnywhere(uint32_t c) {
    // The ranges include the fullwidth forms, so fullwidth marks such as ， and ！ are break points
    // too, held back only by the punctuation rules.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Marks that close a phrase or clause: no line starts with one.
bool isClosingPunctuation(uint32_t c) {
    switch (c) {
        case 0xFF0C: case 0x3002: case 0x3001: case 0xFF1B: case 0xFF1A: case 0xFF01: case 0xFF1F:  // ，。、；：！？
        case 0xFF09: case 0x300D: case 0x300F: case 0x3011:                                        // ）」』】
        case ',': case '.': case ';': case ':': case '!': case '?': case ')': case ']': case '}':
            return true;
        default:
            return false;
    }
}

// Marks that open a phrase: no line ends with one.
bool isOpeningPunctuation(uint32_t c) {
    switch (c) {
        case 0xFF08: case 0x300C: case 0x300E: case 0x3010:  // （「『【
        case '(': case '[': case '{':
            return true;
        default:
            return false;
    }
}

long advanceOf(FT_Face face, uint32_t codepoint) {
    if (!face) return 0;
    // A glyph that fails to load counts as zero width.
    if (FT_Load_Char(face, codepoint, FT_LOAD_DEFAULT) != 0) return 0;
    return face->glyph->advance.x;
}

struct Line {
    size_t begin, end;  // glyph range, trailing spaces excluded from the width
    long width;         // 26.6
};

long rangeWidth(const std::vector<Glyph>& g, size_t begin, size_t end) {
    while (end > begin && isSpace(g[end - 1].codepoint)) --end;
    long w = 0;
    for (size_t i = begin; i < end; ++i) w += g[i].advance;
    return w;
}

// A break before glyph at (0 < at, inside a paragraph that ends at end) keeps closing punctuation off the start
// of the next line and opening punctuation off the end of this one.
bool punctuationAllowsBreak(const std::vector<Glyph>& g, size_t end, size_t at) {
    // g[at - 1] is the last glyph that would stay on this line.
    if (isOpeningPunctuation(g[at - 1].codepoint)) return false;
    // A break at the paragraph's end is always allowed on the closing side.
    return at >= end || !isClosingPunctuation(g[at].codepoint);
}

void wrapParagraph(const std::vector<Glyph>& g, size_t begin, size_t end, long maxWidth, std::vector<Line>& lines) {
    size_t start = begin;
    while (true) {
        // A width of 0 or less puts the whole paragraph on one line.
        if (maxWidth <= 0) {
            lines.push_back(Line{start, end, rangeWidth(g, start, end)});
            return;
        }
        // Where the line may end: lastBreak keeps the punctuation rules, lastAnyBreak is the fallback for a line
        // that offers no such place (nothing but punctuation), so every line still takes at least one glyph.
        size_t lastBreak = start;
        size_t lastAnyBreak = start;
        auto breakAt = [&](size_t at) {
            lastAnyBreak = at;
            if (punctuationAllowsBreak(g, end, at)) lastBreak = at;
        };
        long width = 0;
        size_t i = start;
        // Example: "ab cd", 10 px per glyph, maxWidth 30 px (1920). After the space the width is
        // 1920 and breakAt(3) is allowed; 'c' would overflow, so the cut is 3. The first line is
        // glyphs 0..3 with width 1280 (the space is not counted), and "cd" follows.
        for (; i < end; ++i) {
            const uint32_t c = g[i].codepoint;
            if (i > start && breaksAnywhere(c)) breakAt(i);
            // Spaces never cause overflow, so they hang past the edge. i > start makes every line
            // take at least one glyph, even one wider than maxWidth.
            if (!isSpace(c) && width + g[i].advance > maxWidth && i > start) break;
            width += g[i].advance;
            if (isSpace(c) || breaksAnywhere(c)) breakAt(i + 1);
        }
        if (i >= end) {
            lines.push_back(Line{start, end, rangeWidth(g, start, end)});
            return;
        }
        // Example: "你好，世界" at 16 px (1024) with maxWidth 40 px (2560). breakAt(1) is allowed.
        // breakAt(2) is refused because "，" would start the next line. "世" overflows at 3072, so
        // the cut is 1 and "好，" move down together. If no allowed break exists, lastAnyBreak, then
        // i, is used.
        const size_t cut = lastBreak > start ? lastBreak : lastAnyBreak > start ? lastAnyBreak : i;
        lines.push_back(Line{start, cut, rangeWidth(g, start, cut)});
        start = cut;
        while (start < end && isSpace(g[start].codepoint)) ++start;
        // When only spaces remain, no extra empty line is added.
        if (start >= end) return;
    }
}

void blit(const FT_Bitmap& bm, int left, int top, TextBitmap& out) {
    for (unsigned row = 0; row < bm.rows; ++row) {
        const int y = top + static_cast<int>(row);
        if (y < 0 || y >= out.height) continue;
        const unsigned char* src = bm.buffer + static_cast<long>(row) * bm.pitch;
        for (unsigned col = 0; col < bm.width; ++col) {
            const int x = left + static_cast<int>(col);
            if (x < 0 || x >= out.width) continue;
            unsigned cover;
            // Mono bitmaps pack 8 pixels per byte, most significant bit first.
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO) cover = (src[col >> 3] >> (7 - (col & 7)) & 1) ? 255 : 0;
            else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) cover = src[col];
            else return;
            uint8_t* px = &out.rgba[(static_cast<size_t>(y) * out.width + x) * 4];
            // Taking the maximum rather than the sum keeps overlapping glyph edges from exceeding
            // full coverage. All four channels equal the coverage, which is white premultiplied by
            // alpha.
            const uint8_t v = static_cast<uint8_t>(std::max<unsigned>(px[3], cover));
            px[0] = px[1] = px[2] = px[3] = v;
        }
    }
}

struct Layout {
    std::vector<Glyph> glyphs;
    std::vector<Line> lines;
};

// The glyphs of the text at the pixel size (the face's size is set to it) and the lines they wrap into at the
// width in pixels (0: only at line feeds).
Layout layOut(const std::string& utf8, FT_Face face, int pixelSize, int width) {
    Layout layout;
    FontLibrary& fonts = FontLibrary::instance();
    // This must happen before rasterizeText reads face->size->metrics.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    for (uint32_t cp : decodeUtf8(utf8)) {
        // Carriage returns are dropped, so CRLF works as one line feed.
        if (cp == '\r') continue;
        // A line feed gets no face and no advance; below it only separates paragraphs and belongs
        // to no line.
        FT_Face f = cp == '\n' ? nullptr : fonts.faceForChar(face, cp);
        if (f && f != face) FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(pixelSize));
        layout.glyphs.push_back(Glyph{cp, f, cp == '\n' ? 0 : advanceOf(f, cp)});
    }
    // A width of 0 gives maxWidth 0, so lines break only at line feeds.
    const long maxWidth = static_cast<long>(std::min(width, kMaxBitmapSide)) * 64;
    size_t begin = 0;
    for (size_t i = 0; i <= layout.glyphs.size(); ++i) {
        // A trailing line feed produces an empty final paragraph and so an empty line: "a\n" gives
        // two lines.
        if (i == layout.glyphs.size() || layout.glyphs[i].codepoint == '\n') {
            wrapParagraph(layout.glyphs, begin, i, maxWidth, layout.lines);
            begin = i + 1;
        }
    }
    return layout;
}

}  // namespace

std::vector<std::string> wrapTextLines(const std::string& utf8, FT_Face face, int pixelSize, int width) {
    std::vector<std::string> texts;
    if (utf8.empty() || !face || pixelSize <= 0) return texts;
    // Same 2048 cap as rasterizeText, so both see the same layout.
    const Layout layout = layOut(utf8, face, std::min(pixelSize, 2048), width);
    for (const Line& line : layout.lines) {
        size_t end = line.end;
        while (end > line.begin && isSpace(layout.glyphs[end - 1].codepoint)) --end;
        std::string text;
        for (size_t i = line.begin; i < end; ++i) appendUtf8(text, layout.glyphs[i].codepoint);
        texts.push_back(text);
    }
    return texts;
}

TextBitmap rasterizeText(const std::string& utf8, FT_Face face, int pixelSize, const TextBox& box) {
    TextBitmap out;
    if (utf8.empty() || !face || pixelSize <= 0) return out;
    pixelSize = std::min(pixelSize, 2048);
    const Layout layout = layOut(utf8, face, pixelSize, box.width);
    const std::vector<Glyph>& glyphs = layout.glyphs;
    const std::vector<Line>& lines = layout.lines;

    const FT_Size_Metrics& m = face->size->metrics;
    // Rounds 26.6 up to whole pixels: an ascender of 787 (12.3 px) gives (787 + 63) >> 6 = 13.
    const int ascent = static_cast<int>((m.ascender + 63) >> 6);
    // At least 1, so lines never collapse onto one row.
    const int lineHeight = std::max(1, static_cast<int>((m.height + 63) >> 6));
    long widest = 0;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    const int textWidth = static_cast<int>((widest + 63) >> 6);
    const int textHeight = lineHeight * static_cast<int>(lines.size());
    // A box width fixes the bitmap width even when lines are narrower or wider; pixels past the
    // edge are clipped by blit.
    out.width = std::min(box.width > 0 ? box.width : textWidth, kMaxBitmapSide);
    out.height = std::min(box.height > 0 ? box.height : textHeight, kMaxBitmapSide);
    // With no box, text that has no width (only spaces, say) gives an empty bitmap.
    if (out.width <= 0 || out.height <= 0) return TextBitmap{};
    out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);

    int top = 0;
    if (box.height > 0) {
        // Text taller than the box gives a negative top, so centred text is clipped at both edges
        // and bottom-aligned text at the top.
        if (box.vAlign == 1) top = (box.height - textHeight) / 2;
        else if (box.vAlign == 2) top = box.height - textHeight;
    }
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        const int lineWidth = static_cast<int>((line.width + 63) >> 6);
        int x0 = 0;
        if (box.hAlign == 1) x0 = (out.width - lineWidth) / 2;
        else if (box.hAlign == 2) x0 = out.width - lineWidth;
        const int baseline = top + static_cast<int>(li) * lineHeight + ascent;
        long pen = static_cast<long>(x0) * 64;
        for (size_t i = line.begin; i < line.end; ++i) {
            const Glyph& g = glyphs[i];
            // Spaces and glyphs with no face draw nothing but still advance the pen.
            if (g.face && !isSpace(g.codepoint) &&
                FT_Load_Char(g.face, g.codepoint, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) == 0) {
                const FT_GlyphSlot slot = g.face->glyph;
                // (pen + 32) >> 6 rounds the pen to the nearest pixel. bitmap_top is measured
                // upward from the baseline, so the bitmap's first row is at baseline - bitmap_top.
                // The slot is blitted before the next FT_Load_Char overwrites it.
                blit(slot->bitmap, static_cast<int>((pen + 32) >> 6) + slot->bitmap_left, baseline - slot->bitmap_top,
                     out);
            }
            pen += g.advance;
        }
    }
    return out;
}

}  // namespace cocos2d
