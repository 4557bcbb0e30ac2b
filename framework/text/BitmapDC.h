#pragma once
// The TrueType rasteriser behind CCLabelTTF. Font names ending in ".ttf" are font files (read from the
// archive or disk and registered for the process under the family the file declares); other names such as
// "Arial" are face names resolved by the system (fontconfig).

#include <map>
#include <string>

#include "framework/text/TextRasterizer.h"

namespace cocos2d {

class BitmapDC {
public:
    static BitmapDC& sharedBitmapDC();

    // Makes fontName at size (em height in points; 0 keeps the current height) the current font. True when a
    // font was made or already current; false when no face could be found (the default face is then current).
    bool setFont(const char* fontName, int size);
    // Renders text in the current font at pixelScale pixels per point; box sizes are in points.
    TextBitmap drawText(const std::string& text, float boxWidth, float boxHeight, int hAlign, int vAlign,
                        float pixelScale);

    const std::string& currentFace() const { return m_face; }
    int currentSize() const { return m_size; }

private:
    BitmapDC() = default;

    std::map<std::string, std::string> m_fontMap;  // file stem -> face name
    std::string m_face;                            // empty: the system default sans-serif face
    int m_size = 11;
    FT_Face m_font = nullptr;
    bool m_haveFont = false;
};

}  // namespace cocos2d
