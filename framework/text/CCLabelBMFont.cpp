/*
 * Lays out and draws bitmap-font text. loadFont parses a .fnt file once per full path into a
 * shared, immutable FntFont kept in a process-wide cache. setFntFile loads the font, retains one
 * texture per page, and runs layout; layout places glyphs with kerning and line breaks into
 * m_glyphs and sets the content size. setString also re-runs layout, while tint and opacity are
 * read only at draw time. draw turns m_glyphs into quads, one submission per run of the same page.
 */
#include "framework/text/CCLabelBMFont.h"

#include <algorithm>

#include "framework/platform/CCFileUtils.h"
#include "framework/sprites/SpriteVertices.h"
#include "framework/text/TextRasterizer.h"
#include "framework/textures/CCTexture2D.h"
#include "framework/textures/CCTextureCache.h"

namespace cocos2d {

namespace {

std::map<std::string, std::shared_ptr<const FntFont>>& fontCache() {
    static std::map<std::string, std::shared_ptr<const FntFont>> cache;
    return cache;
}

std::shared_ptr<const FntFont> loadFont(const std::string& path) {
    auto& cache = fontCache();
    const auto it = cache.find(path);
    // Only successful loads are stored, so a missing or malformed file is read and parsed again on
    // every request.
    if (it != cache.end()) return it->second;
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> data(CCFileUtils::sharedFileUtils()->getFileData(path.c_str(), "rb", &size));
    if (!data) return nullptr;
    auto font = std::make_shared<FntFont>();
    if (!parseFnt(reinterpret_cast<const char*>(data.get()), size, *font)) return nullptr;
    cache[path] = font;
    return font;
}

}  // namespace

// Only the cache's references go; labels holding a shared_ptr keep using their font.
void CCLabelBMFont::purgeCachedData() { fontCache().clear(); }

CCLabelBMFont::CCLabelBMFont() : m_tColor(ccWHITE), m_cOpacity(255), m_bOpacityModifyRGB(true) {}

CCLabelBMFont::~CCLabelBMFont() {
    // Each page texture was retained in setFntFile, so each is released once here.
    for (auto& [page, texture] : m_pages) texture->release();
}

CCLabelBMFont* CCLabelBMFont::create(const char* string, const char* fntFile) {
    CCLabelBMFont* label = new CCLabelBMFont();
    if (label->initWithString(string, fntFile)) return static_cast<CCLabelBMFont*>(label->autorelease());
    delete label;
    return nullptr;
}

CCLabelBMFont* CCLabelBMFont::create() {
    CCLabelBMFont* label = new CCLabelBMFont();
    if (label->init()) return static_cast<CCLabelBMFont*>(label->autorelease());
    delete label;
    return nullptr;
}

bool CCLabelBMFont::init() {
    if (!CCNode::init()) return false;
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    return true;
}

bool CCLabelBMFont::initWithString(const char* string, const char* fntFile) {
    // A null string becomes empty; a font that fails to load makes this return false, and create
    // then deletes the label.
    if (!init() || !fntFile) return false;
    m_string = string ? string : "";
    setFntFile(fntFile);
    return m_font != nullptr;
}

void CCLabelBMFont::setFntFile(const char* fntFile) {
    if (!fntFile) return;
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    const std::string path = files->fullPathForFilename(fntFile);
    std::shared_ptr<const FntFont> font = loadFont(path);
    // A failed load leaves the previous font, pages and layout untouched.
    if (!font) return;
    // Old pages are released only after the new font has loaded. A page whose image fails to load
    // is left out of m_pages, and layout skips glyphs on it.
    for (auto& [page, texture] : m_pages) texture->release();
    m_pages.clear();
    for (const auto& [id, file] : font->pages) {
        // Page file names are resolved relative to the .fnt file's full path.
        const std::string pagePath = files->fullPathFromRelativeFile(file.c_str(), path.c_str());
        if (CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(pagePath.c_str())) {
            texture->retain();
            m_pages[id] = texture;
        }
    }
    m_fntFile = fntFile;
    m_fntPath = path;
    m_font = std::move(font);
    layout();
}

void CCLabelBMFont::setString(const char* string) {
    const std::string text = string ? string : "";
    // Setting the same text skips the relayout.
    if (text == m_string) return;
    m_string = text;
    layout();
}

CCTexture2D* CCLabelBMFont::pageTexture(int page) const {
    const auto it = m_pages.find(page);
    return it == m_pages.end() ? nullptr : it->second;
}

void CCLabelBMFont::layout() {
    m_glyphs.clear();
    if (!m_font) {
        setContentSize(CCSizeZero);
        return;
    }
    const FntFont& font = *m_font;
    struct Pending {
        PlacedGlyph glyph;
        int line;
        float top;
    };
    std::vector<Pending> pending;
    // Pen positions are in the font's own units; widest tracks the longest line.
    long x = 0, widest = 0;
    int line = 0;
    uint32_t previous = 0;
    for (uint32_t cp : decodeUtf8(m_string)) {
        // A newline starts a new line and clears previous, so no kerning applies across lines.
        if (cp == '\n') {
            widest = std::max(widest, x);
            x = 0;
            ++line;
            previous = 0;
            continue;
        }
        const auto it = font.glyphs.find(cp);
        // A character the font lacks is skipped entirely and does not advance the pen.
        if (it == font.glyphs.end()) continue;
        const FntGlyph& g = it->second;
        if (previous) x += font.kerningBetween(previous, cp);
        previous = cp;
        CCTexture2D* texture = pageTexture(g.page);
        // Zero-sized glyphs, such as a space, and glyphs without a page texture still advance the
        // pen but add no quad.
        if (texture && g.width > 0 && g.height > 0) {
            const float pw = static_cast<float>(texture->getPixelsWide());
            const float ph = static_cast<float>(texture->getPixelsHigh());
            // Texture coordinates divide the glyph's pixel rectangle by the page size. A glyph at
            // x 32, width 16 on a 256-pixel-wide page gives u0 = 0.125 and u1 = 0.1875. y stays 0
            // until the total height is known.
            PlacedGlyph placed{static_cast<float>(x + g.xOffset), 0, static_cast<float>(g.width),
                               static_cast<float>(g.height), g.x / pw, g.y / ph, (g.x + g.width) / pw,
                               (g.y + g.height) / ph, g.page};
            // top counts downward from the top of the text block.
            pending.push_back(Pending{placed, line, static_cast<float>(line * font.lineHeight + g.yOffset)});
        }
        x += g.xAdvance;
        widest = std::max(widest, x);
    }
    // Height is the line height times the number of lines; lineHeight 20 with one newline gives
    // 40.
    const float height = static_cast<float>(font.lineHeight * (line + 1));
    for (Pending& p : pending) {
        p.glyph.y = height - p.top - p.glyph.h;
        m_glyphs.push_back(p.glyph);
    }
    // An empty string has zero size, while a string of only newlines gets zero width and full
    // height.
    setContentSize(m_string.empty() ? CCSizeZero : CCSize(static_cast<float>(widest), height));
}

void CCLabelBMFont::draw() {
    if (m_glyphs.empty()) return;
    const CCAffineTransform& t = getModelViewTransform();
    const ccColor4B c = drawColor(m_tColor, m_cOpacity, m_bOpacityModifyRGB);
    render::Renderer& renderer = render::Renderer::instance();
    // One submission per run of glyphs on the same page; the renderer merges runs of one texture anyway.
    size_t i = 0;
    // Pages alternating 0, 1, 0 along the text give three submissions.
    while (i < m_glyphs.size()) {
        const int page = m_glyphs[i].page;
        m_scratch.clear();
        for (; i < m_glyphs.size() && m_glyphs[i].page == page; ++i) {
            const PlacedGlyph& g = m_glyphs[i];
            // Bottom corners take v1 because glyph rows in the page image run downward; the corner
            // order matches the sprite quad.
            m_scratch.push_back(makeVertex(t, g.x, g.y, g.u0, g.v1, c));
            m_scratch.push_back(makeVertex(t, g.x + g.w, g.y, g.u1, g.v1, c));
            m_scratch.push_back(makeVertex(t, g.x, g.y + g.h, g.u0, g.v0, c));
            m_scratch.push_back(makeVertex(t, g.x + g.w, g.y + g.h, g.u1, g.v0, c));
        }
        // m_scratch is reused between runs and draws, and each glyph added four vertices, so size
        // / 4 is the quad count.
        if (CCTexture2D* texture = pageTexture(page))
            renderer.drawQuads(texture->gpuTexture(), render::kBlendPremultiplied, m_scratch.data(), m_scratch.size() / 4,
                               render::QuadStats::Atlas);
    }
}

}  // namespace cocos2d
