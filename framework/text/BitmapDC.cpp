#include "framework/text/BitmapDC.h"

#include <cmath>
#include <memory>

#include "framework/platform/CCFileUtils.h"
#include "framework/text/FontFamilyName.h"

namespace cocos2d {

namespace {

std::string fontStem(const std::string& name) {
    if (name.find(".ttf") == std::string::npos && name.find(".TTF") == std::string::npos) return name;
    std::string stem = name;
    const size_t slash = stem.find_last_of('/');
    if (slash != std::string::npos) stem.erase(0, slash + 1);
    const size_t dot = stem.find_last_of('.');
    if (dot != std::string::npos) stem.erase(dot);
    return stem;
}

}  // namespace

BitmapDC& BitmapDC::sharedBitmapDC() {
    static BitmapDC dc;
    return dc;
}

bool BitmapDC::setFont(const char* fontName, int size) {
    const std::string requested = fontName ? fontName : "";
    const std::string name = fontStem(requested);

    // Any name not seen before may be a font file (with or without ".ttf"); it is read quietly and, when it
    // holds a font, registered before the face is chosen, so the very first label in it already uses it.
    if (!m_fontMap.count(name)) {
        CCFileUtils* files = CCFileUtils::sharedFileUtils();
        const bool notify = files->isPopupNotify();
        files->setPopupNotify(false);
        unsigned long length = 0;
        std::unique_ptr<unsigned char[]> data(files->getFileData(requested.c_str(), "rb", &length));
        files->setPopupNotify(notify);
        if (data && length > 0) {
            const std::string family = getFontFamilyName(data.get(), length);
            m_fontMap[name] = family;
            // FreeType reads the bytes in place for as long as the face lives, so the library keeps them.
            FontLibrary::instance().registerMemoryFont(family, std::vector<uint8_t>(data.get(), data.get() + length));
        } else {
            m_fontMap[name] = name;
        }
    }

    const auto mapped = m_fontMap.find(name);
    const std::string face = mapped != m_fontMap.end() ? mapped->second : name;
    const int height = size != 0 ? std::abs(size) : m_size;
    if (m_haveFont && face == m_face && height == m_size) return true;

    FontLibrary& fonts = FontLibrary::instance();
    m_size = height;
    m_font = fonts.face(face);
    if (!m_font) {
        m_face.clear();
        m_font = fonts.face("");
        m_haveFont = m_font != nullptr;
        return false;
    }
    m_face = face;
    m_haveFont = true;
    return true;
}

TextBitmap BitmapDC::drawText(const std::string& text, float boxWidth, float boxHeight, int hAlign, int vAlign,
                              float pixelScale) {
    if (!m_haveFont) setFont("", 0);
    if (pixelScale <= 0) pixelScale = 1;
    TextBox box;
    box.width = boxWidth > 0 ? static_cast<int>(std::lround(boxWidth * pixelScale)) : 0;
    box.height = boxHeight > 0 ? static_cast<int>(std::lround(boxHeight * pixelScale)) : 0;
    box.hAlign = hAlign;
    box.vAlign = vAlign;
    return rasterizeText(text, m_font, static_cast<int>(std::lround(m_size * pixelScale)), box);
}

}  // namespace cocos2d
