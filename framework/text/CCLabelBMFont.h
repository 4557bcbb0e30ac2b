#pragma once
// Text drawn from a bitmap font (AngelCode .fnt with its page images): one quad per glyph. Not a sprite.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/nodes/CCNode.h"
#include "framework/nodes/CCProtocols.h"
#include "framework/render/Renderer.h"
#include "framework/text/FntParser.h"

namespace cocos2d {

class CCTexture2D;

class CCLabelBMFont : public CCNode, public CCLabelProtocol, public CCRGBAProtocol {
public:
    CCLabelBMFont();
    ~CCLabelBMFont() override;

    // Null when the .fnt cannot be read. An empty text is fine.
    static CCLabelBMFont* create(const char* string, const char* fntFile);
    static CCLabelBMFont* create();
    bool init() override;
    bool initWithString(const char* string, const char* fntFile);

    // Switches to another font; a font that cannot be read leaves the current one.
    void setFntFile(const char* fntFile);
    const char* getFntFile() const { return m_fntFile.c_str(); }

    void setString(const char* string) override;
    const char* getString() override { return m_string.c_str(); }

    void setColor(const ccColor3B& color) override { m_tColor = color; }
    const ccColor3B& getColor() override { return m_tColor; }
    GLubyte getOpacity() override { return m_cOpacity; }
    void setOpacity(GLubyte opacity) override { m_cOpacity = opacity; }
    void setOpacityModifyRGB(bool value) override { m_bOpacityModifyRGB = value; }
    bool isOpacityModifyRGB() override { return m_bOpacityModifyRGB; }

    void draw() override;

    // Glyphs laid out for the current text (characters the font lacks are skipped).
    size_t glyphCount() const { return m_glyphs.size(); }

    // Drops the parsed descriptions kept for reuse.
    static void purgeCachedData();

private:
    struct PlacedGlyph {
        float x, y, w, h;      // node space, points
        float u0, v0, u1, v1;  // texture coordinates (v0 top)
        int page;
    };
    void layout();
    CCTexture2D* pageTexture(int page) const;

    std::string m_string;
    std::string m_fntFile;
    std::string m_fntPath;  // resolved
    std::shared_ptr<const FntFont> m_font;
    std::map<int, CCTexture2D*> m_pages;  // retained; missing pages are absent
    std::vector<PlacedGlyph> m_glyphs;
    std::vector<render::Vertex> m_scratch;
    ccColor3B m_tColor;
    GLubyte m_cOpacity;
    bool m_bOpacityModifyRGB;
};

}  // namespace cocos2d
