// fontgen: renders an AngelCode text bitmap font (one page) from a TrueType font.
//
//   fontgen <font.ttf> <pixel-size> <characters (UTF-8)> <out-stem> <fill-top> <fill-bottom> <outline> <outline-px>
//
// Colours are rrggbb. The glyphs get a vertical gradient fill and a dark outline, so a label tinted
// by the game still reads on any background. Writes <out-stem>.fnt and <out-stem>.png.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Colour channels scaled to 0..1 for blending.
struct Rgb {
    float r, g, b;
};

// Each pair of hex digits is divided by 255, so "ff8000" gives 1, about 0.502 and 0. A pair that
// does not start with a hex digit makes std::stoi throw, and main reports it.
Rgb parseRgb(const std::string& hex) {
    if (hex.size() != 6) throw std::runtime_error("colour must be rrggbb: " + hex);
    auto part = [&](int i) { return std::stoi(hex.substr(i, 2), nullptr, 16) / 255.0f; };
    return {part(0), part(2), part(4)};
}

// The sequence length comes from the lead byte alone, and each following byte adds its low six
// bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9. A sequence cut off by the end throws. Repeated
// characters are dropped, and the first occurrence keeps its place in the page order.
std::vector<uint32_t> decodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        if (i + len > s.size()) throw std::runtime_error("bad UTF-8 in the character list");
        uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1f) : len == 3 ? (c & 0x0f) : (c & 0x07);
        for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
        if (std::find(out.begin(), out.end(), cp) == out.end()) out.push_back(cp);
        i += len;
    }
    return out;
}

// Both images include the outline padding; x and y stay 0 until the shelf packing in run places
// the glyph.
struct Glyph {
    uint32_t id;
    int width = 0, height = 0;  // of the padded image
    int left = 0, top = 0;      // bearing of the padded image
    int advance = 0;
    std::vector<float> alpha;   // width * height, final alpha
    std::vector<float> fill;    // width * height, share of the fill colour (rest is outline)
    int x = 0, y = 0;           // place on the page
};

struct FtLibrary {
    FT_Library lib = nullptr;
    FtLibrary() {
        if (FT_Init_FreeType(&lib)) throw std::runtime_error("FreeType init failed");
    }
    ~FtLibrary() { FT_Done_FreeType(lib); }
};

struct FtFace {
    FT_Face face = nullptr;
    FtFace(FT_Library lib, const char* path) {
        if (FT_New_Face(lib, path, 0, &face)) throw std::runtime_error(std::string("cannot open font ") + path);
    }
    ~FtFace() { FT_Done_Face(face); }
};

// Outline + 1 pixels of padding on each side hold the dilated ring and its soft rim: a 10 x 12
// bitmap with outline 2 becomes 16 x 18, with left moved 3 left and top raised 3. The advance is
// in 26.6 fixed point, so >> 6 gives whole pixels. A glyph with an empty bitmap, such as a space,
// returns only its advance, with zero size and empty images.
Glyph renderGlyph(FT_Face face, uint32_t cp, int outline) {
    if (FT_Load_Char(face, cp, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL))
        throw std::runtime_error("cannot render character " + std::to_string(cp));
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    Glyph g;
    g.id = cp;
    g.advance = static_cast<int>(slot->advance.x >> 6);
    if (bm.width == 0 || bm.rows == 0) return g;
    const int pad = outline + 1;
    g.width = static_cast<int>(bm.width) + 2 * pad;
    g.height = static_cast<int>(bm.rows) + 2 * pad;
    g.left = slot->bitmap_left - pad;
    g.top = slot->bitmap_top + pad;
    std::vector<float> cov(g.width * g.height, 0.0f);
    for (unsigned y = 0; y < bm.rows; ++y)
        for (unsigned x = 0; x < bm.width; ++x)
            cov[(y + pad) * g.width + x + pad] = bm.buffer[y * bm.pitch + x] / 255.0f;
    // Outline: coverage dilated by a disc of the outline radius, with a soft rim.
    std::vector<float> ring(cov.size(), 0.0f);
    const float radius = static_cast<float>(outline);
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
            float best = 0.0f;
            for (int dy = -outline - 1; dy <= outline + 1; ++dy)
                for (int dx = -outline - 1; dx <= outline + 1; ++dx) {
                    const int sx = x + dx, sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= g.width || sy >= g.height) continue;
                    const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                    // The weight falls from 1 to 0 across the disc edge. With radius 2, a distance
                    // of 1 gives 1, a distance of 2 gives 0.5, and about 2.83 gives 0. The search
                    // square of outline + 1 covers every distance that can still have weight.
                    const float w = std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
                    best = std::max(best, cov[sy * g.width + sx] * w);
                }
            ring[y * g.width + x] = best;
        }
    g.alpha.resize(cov.size());
    g.fill.resize(cov.size());
    for (size_t i = 0; i < cov.size(); ++i) {
        const float o = outline > 0 ? ring[i] : 0.0f;
        g.alpha[i] = std::max(cov[i], o);
        // Fill is the glyph's own share of the final alpha; the rest of the pixel takes the
        // outline colour. With outline 0, alpha equals the coverage, so every covered pixel is
        // pure fill.
        g.fill[i] = g.alpha[i] > 0.0f ? cov[i] / g.alpha[i] : 0.0f;
    }
    return g;
}

void writePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) throw std::runtime_error("cannot write " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("PNG encoding failed for " + path);
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    // Rows are taken straight from the packed RGBA page, w * 4 bytes each.
    for (int y = 0; y < h; ++y) png_write_row(png, const_cast<png_bytep>(&rgba[static_cast<size_t>(y) * w * 4]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

// Needs exactly eight arguments and returns 2 with a usage line otherwise. A non-number size or
// outline becomes 0 through atoi and is rejected by the check below.
int run(int argc, char** argv) {
    if (argc != 9) {
        std::fprintf(stderr,
                     "usage: fontgen <font.ttf> <pixel-size> <chars> <out-stem> <fill-top> <fill-bottom> <outline> "
                     "<outline-px>\n");
        return 2;
    }
    const std::string fontPath = argv[1];
    const int size = std::atoi(argv[2]);
    const std::vector<uint32_t> chars = decodeUtf8(argv[3]);
    const std::string stem = argv[4];
    const Rgb top = parseRgb(argv[5]), bottom = parseRgb(argv[6]), edge = parseRgb(argv[7]);
    const int outline = std::atoi(argv[8]);
    if (size <= 0 || outline < 0 || chars.empty()) throw std::runtime_error("bad size, outline or character list");

    // The face is declared after the library, so it is destroyed first, which FreeType needs.
    FtLibrary lib;
    FtFace face(lib.lib, fontPath.c_str());
    FT_Set_Pixel_Sizes(face.face, 0, size);
    const int ascender = static_cast<int>(face.face->size->metrics.ascender >> 6);
    // The outline adds to the line height above and below. Base is raised by one outline so the
    // ring above the tallest glyph stays inside the line.
    const int lineHeight = static_cast<int>(face.face->size->metrics.height >> 6) + 2 * outline;
    const int base = ascender + outline;

    std::vector<Glyph> glyphs;
    for (uint32_t cp : chars) glyphs.push_back(renderGlyph(face.face, cp, outline));

    // Shelf packing onto a power-of-two page, growing the height until everything fits.
    const int pageW = 512;
    int pageH = 64;
    for (;;) {
        // Placement does not depend on pageH, so each pass repeats the same layout and only the
        // fit test changes. With a 1-pixel gap, 30-pixel glyphs go 16 to a shelf: after 16 of them
        // x is 497, and 497 + 31 > 512 starts a new shelf.
        int x = 1, y = 1, shelf = 0;
        bool fits = true;
        for (Glyph& g : glyphs) {
            if (x + g.width + 1 > pageW) {
                x = 1;
                y += shelf + 1;
                shelf = 0;
            }
            g.x = x;
            g.y = y;
            x += g.width + 1;
            shelf = std::max(shelf, g.height);
        }
        if (y + shelf + 1 > pageH) fits = false;
        if (fits) break;
        pageH *= 2;
        if (pageH > 4096) throw std::runtime_error("glyphs do not fit a 512 x 4096 page");
    }

    // Zeroed RGBA leaves the gaps between glyphs fully transparent.
    std::vector<uint8_t> page(static_cast<size_t>(pageW) * pageH * 4, 0);
    for (const Glyph& g : glyphs)
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x) {
                const float a = g.alpha[y * g.width + x];
                if (a <= 0.0f) continue;
                // Gradient over the ascender height of the line, so all glyphs share one gradient.
                const float lineY = static_cast<float>(base - g.top + y - outline);
                const float t = std::clamp(lineY / std::max(1, ascender), 0.0f, 1.0f);
                const Rgb fill{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                               top.b + (bottom.b - top.b) * t};
                const float f = g.fill[y * g.width + x];
                uint8_t* p = &page[(static_cast<size_t>(g.y + y) * pageW + g.x + x) * 4];
                p[0] = static_cast<uint8_t>(std::lround((fill.r * f + edge.r * (1 - f)) * 255));
                p[1] = static_cast<uint8_t>(std::lround((fill.g * f + edge.g * (1 - f)) * 255));
                p[2] = static_cast<uint8_t>(std::lround((fill.b * f + edge.b * (1 - f)) * 255));
                // Colour is blended from fill and edge by the fill share, and alpha is stored
                // separately, not premultiplied.
                p[3] = static_cast<uint8_t>(std::lround(a * 255));
            }

    // If the stem has no '/', npos + 1 wraps to 0 and the whole stem is used. The .fnt refers to
    // the PNG by its bare name, so both must sit in the same folder.
    const std::string pngName = stem.substr(stem.find_last_of('/') + 1) + ".png";
    writePng(stem + ".png", pageW, pageH, page);

    std::ofstream fnt(stem + ".fnt");
    if (!fnt) throw std::runtime_error("cannot write " + stem + ".fnt");
    fnt << "info face=\"" << face.face->family_name << "\" size=" << size << " bold=0 italic=0 charset=\"\" unicode=1"
        << " stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=1,1\n";
    fnt << "common lineHeight=" << lineHeight << " base=" << base << " scaleW=" << pageW << " scaleH=" << pageH
        << " pages=1 packed=0\n";
    fnt << "page id=0 file=\"" << pngName << "\"\n";
    fnt << "chars count=" << glyphs.size() << "\n";
    for (const Glyph& g : glyphs) {
        // The y offset is the distance from the line top to the padded image top. Empty glyphs
        // have top 0, so they get 0 instead of base.
        fnt << "char id=" << g.id << " x=" << g.x << " y=" << g.y << " width=" << g.width << " height=" << g.height
            << " xoffset=" << g.left << " yoffset=" << (g.width ? base - g.top : 0) << " xadvance=" << g.advance
            << " page=0 chnl=0\n";
    }
    return 0;
}

}  // namespace

// Any exception from run, including std::stoi failures, becomes a message on stderr and exit code
// 1.
int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fontgen: %s\n", e.what());
        return 1;
    }
}
