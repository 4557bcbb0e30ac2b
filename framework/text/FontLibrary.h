#pragma once
// FreeType faces by name: fonts registered from memory for the process (kept alive as long as their faces,
// which FreeType reads in place), system fonts found through fontconfig, and per-character fallback faces for
// scripts the chosen face lacks (Chinese in a Latin font).

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace cocos2d {

class FontLibrary {
public:
    static FontLibrary& instance();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Keeps the bytes for the process and makes the font findable by family (case-insensitive). False when
    // FreeType cannot read them.
    bool registerMemoryFont(const std::string& family, std::vector<uint8_t> bytes);
    // A face for a face name: a registered family first, then the best system match; an empty name gives the
    // system's default sans-serif face. Null only when the system has no usable font at all.
    FT_Face face(const std::string& name);
    // A face that has the character: primary itself when it does, else a system face covering it, else null.
    FT_Face faceForChar(FT_Face primary, uint32_t codepoint);

private:
    FontLibrary();
    FT_Face openFile(const std::string& path, int index);

    FT_Library m_library = nullptr;
    struct MemoryFont {
        std::vector<uint8_t> bytes;
        FT_Face face = nullptr;
    };
    std::map<std::string, std::unique_ptr<MemoryFont>> m_memory;  // by lower-case family
    std::map<std::string, FT_Face> m_files;                       // "path#index" -> face
    std::map<std::string, FT_Face> m_byName;                      // resolved system names
    std::unordered_map<uint32_t, FT_Face> m_fallback;             // code point -> face (or null)
};

}  // namespace cocos2d
