#pragma once
// A sprite showing text rendered with a TrueType font.

#include <string>

#include "framework/sprites/CCSprite.h"

namespace cocos2d {

class CCLabelTTF : public CCSprite, public CCLabelProtocol {
public:
    CCLabelTTF();

    // Centred horizontally, top-aligned, no box; white.
    static CCLabelTTF* create(const char* string, const char* fontName, float fontSize);
    static CCLabelTTF* create(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                              CCTextAlignment hAlignment);
    static CCLabelTTF* create(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                              CCTextAlignment hAlignment, CCVerticalTextAlignment vAlignment);

    bool init() override;
    bool initWithString(const char* string, const char* fontName, float fontSize);
    bool initWithString(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                        CCTextAlignment hAlignment, CCVerticalTextAlignment vAlignment);

    // Renders again only when the text changes.
    void setString(const char* string) override;
    const char* getString() override { return m_string.c_str(); }

    const char* getFontName() const { return m_fontName.c_str(); }
    void setFontName(const char* fontName);
    float getFontSize() const { return m_fontSize; }
    void setFontSize(float fontSize);
    // A width above 0 wraps words at it; a height above 0 makes a fixed box with vertical alignment.
    const CCSize& getDimensions() const { return m_dimensions; }
    void setDimensions(const CCSize& dimensions);
    CCTextAlignment getHorizontalAlignment() const { return m_hAlignment; }
    void setHorizontalAlignment(CCTextAlignment alignment);
    CCVerticalTextAlignment getVerticalAlignment() const { return m_vAlignment; }
    void setVerticalAlignment(CCVerticalTextAlignment alignment);

protected:
    // Renders text (what is shown, which a text field may replace by its placeholder).
    void updateTexture(const std::string& text);
    virtual void refresh() { updateTexture(m_string); }

    std::string m_string;
    std::string m_fontName;
    float m_fontSize;
    CCSize m_dimensions;
    CCTextAlignment m_hAlignment;
    CCVerticalTextAlignment m_vAlignment;
};

}  // namespace cocos2d
