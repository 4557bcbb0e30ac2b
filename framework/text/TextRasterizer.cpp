#include "framework/text/TextRasterizer.h"

#include <algorithm>
#include <cmath>

namespace cocos2d {

namespace {

constexpr int kMaxBitmapSide = 8192;

struct Glyph {
    uint32_t codepoint;
    FT_Face face;  // null: nothing can show it
    long advance;  // 26.6
};

bool isSpace(uint32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// Scripts written without spaces may break between any two characters.
bool breaksAnywhere(uint32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

long advanceOf(FT_Face face, uint32_t codepoint) {
    if (!face) return 0;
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

void wrapParagraph(const std::vector<Glyph>& g, size_t begin, size_t end, long maxWidth, std::vector<Line>& lines) {
    size_t start = begin;
    while (true) {
        if (maxWidth <= 0) {
            lines.push_back(Line{start, end, rangeWidth(g, start, end)});
            return;
        }
        size_t lastBreak = start;
        long width = 0;
        size_t i = start;
        for (; i < end; ++i) {
            const uint32_t c = g[i].codepoint;
            if (i > start && breaksAnywhere(c)) lastBreak = i;
            if (!isSpace(c) && width + g[i].advance > maxWidth && i > start) break;
            width += g[i].advance;
            if (isSpace(c) || breaksAnywhere(c)) lastBreak = i + 1;
        }
        if (i >= end) {
            lines.push_back(Line{start, end, rangeWidth(g, start, end)});
            return;
        }
        const size_t cut = lastBreak > start ? lastBreak : i;
        lines.push_back(Line{start, cut, rangeWidth(g, start, cut)});
        start = cut;
        while (start < end && isSpace(g[start].codepoint)) ++start;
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
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO) cover = (src[col >> 3] >> (7 - (col & 7)) & 1) ? 255 : 0;
            else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) cover = src[col];
            else return;
            uint8_t* px = &out.rgba[(static_cast<size_t>(y) * out.width + x) * 4];
            const uint8_t v = static_cast<uint8_t>(std::max<unsigned>(px[3], cover));
            px[0] = px[1] = px[2] = px[3] = v;
        }
    }
}

}  // namespace

TextBitmap rasterizeText(const std::string& utf8, FT_Face face, int pixelSize, const TextBox& box) {
    TextBitmap out;
    if (utf8.empty() || !face || pixelSize <= 0) return out;
    pixelSize = std::min(pixelSize, 2048);
    FontLibrary& fonts = FontLibrary::instance();
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));

    std::vector<Glyph> glyphs;
    for (uint32_t cp : decodeUtf8(utf8)) {
        if (cp == '\r') continue;
        FT_Face f = cp == '\n' ? nullptr : fonts.faceForChar(face, cp);
        if (f && f != face) FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(pixelSize));
        glyphs.push_back(Glyph{cp, f, cp == '\n' ? 0 : advanceOf(f, cp)});
    }

    std::vector<Line> lines;
    const long maxWidth = static_cast<long>(std::min(box.width, kMaxBitmapSide)) * 64;
    size_t begin = 0;
    for (size_t i = 0; i <= glyphs.size(); ++i) {
        if (i == glyphs.size() || glyphs[i].codepoint == '\n') {
            wrapParagraph(glyphs, begin, i, maxWidth, lines);
            begin = i + 1;
        }
    }

    const FT_Size_Metrics& m = face->size->metrics;
    const int ascent = static_cast<int>((m.ascender + 63) >> 6);
    const int lineHeight = std::max(1, static_cast<int>((m.height + 63) >> 6));
    long widest = 0;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    const int textWidth = static_cast<int>((widest + 63) >> 6);
    const int textHeight = lineHeight * static_cast<int>(lines.size());
    out.width = std::min(box.width > 0 ? box.width : textWidth, kMaxBitmapSide);
    out.height = std::min(box.height > 0 ? box.height : textHeight, kMaxBitmapSide);
    if (out.width <= 0 || out.height <= 0) return TextBitmap{};
    out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);

    int top = 0;
    if (box.height > 0) {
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
            if (g.face && !isSpace(g.codepoint) &&
                FT_Load_Char(g.face, g.codepoint, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) == 0) {
                const FT_GlyphSlot slot = g.face->glyph;
                blit(slot->bitmap, static_cast<int>((pen + 32) >> 6) + slot->bitmap_left, baseline - slot->bitmap_top,
                     out);
            }
            pen += g.advance;
        }
    }
    return out;
}

}  // namespace cocos2d
