/*
 * Builds CCLabelTTF labels. The shorter create and initWithString overloads fill in defaults and
 * pass everything to the six-argument initWithString, which stores the font settings and text and
 * renders once. Each setter compares the new value with the stored one and calls the virtual
 * refresh only when it differs. refresh passes the text to show to updateTexture, which renders it
 * into a fresh texture and sets that as the sprite's texture with a rect covering its full size.
 * Empty text, or a render that fails, clears the texture instead.
 */
#include "framework/text/CCLabelTTF.h"

#include "framework/textures/CCTexture2D.h"

namespace cocos2d {

// These defaults match init(): Arial at 12, no box, centred and top-aligned. initWithString
// overwrites every one of them.
CCLabelTTF::CCLabelTTF()
    : m_fontName("Arial"),
      m_fontSize(12),
      m_dimensions(CCSizeZero),
      m_hAlignment(kCCTextAlignmentCenter),
      m_vAlignment(kCCVerticalTextAlignmentTop) {}

CCLabelTTF* CCLabelTTF::create(const char* string, const char* fontName, float fontSize) {
    return create(string, fontName, fontSize, CCSizeZero, kCCTextAlignmentCenter, kCCVerticalTextAlignmentTop);
}

CCLabelTTF* CCLabelTTF::create(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                               CCTextAlignment hAlignment) {
    return create(string, fontName, fontSize, dimensions, hAlignment, kCCVerticalTextAlignmentTop);
}

CCLabelTTF* CCLabelTTF::create(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                               CCTextAlignment hAlignment, CCVerticalTextAlignment vAlignment) {
    // The label is autoreleased only when init succeeds; on failure it is deleted here, so the
    // caller gets null and has nothing to release.
    CCLabelTTF* label = new CCLabelTTF();
    if (label->initWithString(string, fontName, fontSize, dimensions, hAlignment, vAlignment))
        return static_cast<CCLabelTTF*>(label->autorelease());
    delete label;
    return nullptr;
}

bool CCLabelTTF::init() { return initWithString("", "Arial", 12); }

bool CCLabelTTF::initWithString(const char* string, const char* fontName, float fontSize) {
    return initWithString(string, fontName, fontSize, CCSizeZero, kCCTextAlignmentCenter,
                          kCCVerticalTextAlignmentTop);
}

bool CCLabelTTF::initWithString(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                                CCTextAlignment hAlignment, CCVerticalTextAlignment vAlignment) {
    // The sprite base is initialised first; if that fails, no field is stored and no texture is
    // made. A null font name or text becomes an empty string.
    if (!CCSprite::init()) return false;
    m_fontName = fontName ? fontName : "";
    m_fontSize = fontSize;
    m_dimensions = dimensions;
    m_hAlignment = hAlignment;
    m_vAlignment = vAlignment;
    m_string = string ? string : "";
    refresh();
    return true;
}

void CCLabelTTF::setString(const char* string) {
    const std::string text = string ? string : "";
    if (text == m_string) return;
    m_string = text;
    refresh();
}

// Like every setter here, an unchanged value returns before refresh, so only a real change pays
// for a new texture.
void CCLabelTTF::setFontName(const char* fontName) {
    const std::string name = fontName ? fontName : "";
    if (name == m_fontName) return;
    m_fontName = name;
    refresh();
}

void CCLabelTTF::setFontSize(float fontSize) {
    if (fontSize == m_fontSize) return;
    m_fontSize = fontSize;
    refresh();
}

void CCLabelTTF::setDimensions(const CCSize& dimensions) {
    // Both sides are compared with exact float equality, field by field.
    if (dimensions.width == m_dimensions.width && dimensions.height == m_dimensions.height) return;
    m_dimensions = dimensions;
    refresh();
}

void CCLabelTTF::setHorizontalAlignment(CCTextAlignment alignment) {
    if (alignment == m_hAlignment) return;
    m_hAlignment = alignment;
    refresh();
}

void CCLabelTTF::setVerticalAlignment(CCVerticalTextAlignment alignment) {
    if (alignment == m_vAlignment) return;
    m_vAlignment = alignment;
    refresh();
}

// Each call builds a new texture from the current font settings and reuses nothing from the
// previous render.
void CCLabelTTF::updateTexture(const std::string& text) {
    CCTexture2D* texture = new CCTexture2D();
    // Empty text is never rendered; the sprite is left with no texture and a zero rect, so it
    // shows nothing.
    if (text.empty() || !texture->initWithString(text.c_str(), m_fontName.c_str(), m_fontSize, m_dimensions,
                                                 m_hAlignment, m_vAlignment)) {
        texture->release();
        setTexture(nullptr);
        setTextureRect(CCRectZero);
        return;
    }
    // The texture is handed to the sprite before the reference taken by new is released. The rect
    // spans the texture's whole content size, so all of the rendered text is shown.
    setTexture(texture);
    texture->release();
    const CCSize size = texture->getContentSize();
    setTextureRect(CCRect(0, 0, size.width, size.height));
}

}  // namespace cocos2d
