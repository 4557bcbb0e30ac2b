/*
 * Resolves font names and characters to FreeType faces and caches every answer, misses included,
 * for the life of the process. A name is looked up among registered in-memory fonts first, then
 * through fontconfig. The fontconfig match is opened through openFile, so one file and face index
 * yields one FT_Face however many names or characters lead to it. faceForChar tries the primary
 * face, then each registered font, then a fontconfig sans-serif face that covers the code point.
 * The destructor frees the registered faces and the file faces before the FreeType library, since
 * every face is created from it.
 */
#include "framework/text/FontLibrary.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace cocos2d {

namespace {

// Folds case byte by byte; the cast to unsigned char keeps bytes of UTF-8 names at or above 0x80
// valid input to tolower.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Runs a fontconfig match and returns the file and face index of the best font.
bool matchFont(FcPattern* pattern, std::string& path, int& index) {
    // Fontconfig parses its configuration and maps its caches here, on the first system-font lookup, so text
    // drawn only in bundled fonts never pays for it.
    static const bool started = FcInit() == FcTrue;
    if (!started) return false;
    // Substitution must run before FcFontMatch so that configured aliases such as sans-serif and
    // default properties are filled into the pattern.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    bool ok = false;
    if (match) {
        FcChar8* file = nullptr;
        int idx = 0;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            // When the match has no FC_INDEX, idx stays 0, the first face in the file.
            FcPatternGetInteger(match, FC_INDEX, 0, &idx);
            // Copied now because file points into match, which is destroyed just below.
            path = reinterpret_cast<const char*>(file);
            index = idx;
            ok = true;
        }
        FcPatternDestroy(match);
    }
    return ok;
}

}  // namespace

FontLibrary& FontLibrary::instance() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() {
    // With a null library, registerMemoryFont refuses every font and openFile caches every path as
    // null.
    if (FT_Init_FreeType(&m_library) != 0) {
        std::fprintf(stderr, "fonts: FreeType failed to start\n");
        m_library = nullptr;
    }
}

FontLibrary::~FontLibrary() {
    for (auto& [key, font] : m_memory)
        if (font->face) FT_Done_Face(font->face);
    for (auto& [key, face] : m_files)
        if (face) FT_Done_Face(face);
    if (m_library) FT_Done_FreeType(m_library);
}

bool FontLibrary::registerMemoryFont(const std::string& family, std::vector<uint8_t> bytes) {
    if (!m_library || bytes.empty()) return false;
    auto font = std::make_unique<MemoryFont>();
    font->bytes = std::move(bytes);
    // The face reads font->bytes in place, so the bytes are moved into the MemoryFont before
    // FreeType sees them and must not be resized afterwards.
    if (FT_New_Memory_Face(m_library, font->bytes.data(), static_cast<FT_Long>(font->bytes.size()), 0,
                           &font->face) != 0) {
        return false;
    }
    std::string key = lower(family);
    // A font registered with no family is filed under its own family name; if that is empty too,
    // the key is "", which face() never looks up in m_memory.
    if (key.empty() && font->face->family_name) key = lower(font->face->family_name);
    auto& slot = m_memory[key];
    if (slot) {
        // Same family registered again: the first one stays in use; keep both alive until exit.
        m_memory["\x01" + std::to_string(m_memory.size())] = std::move(font);
        return true;
    }
    slot = std::move(font);
    m_byName.clear();
    return true;
}

FT_Face FontLibrary::openFile(const std::string& path, int index) {
    // The index is part of the key because one collection file can hold several faces.
    const std::string key = path + "#" + std::to_string(index);
    const auto it = m_files.find(key);
    if (it != m_files.end()) return it->second;
    FT_Face face = nullptr;
    if (!m_library || FT_New_Face(m_library, path.c_str(), index, &face) != 0) face = nullptr;
    // A file that fails to open is cached as null, so it is not opened again.
    m_files[key] = face;
    return face;
}

FT_Face FontLibrary::face(const std::string& name) {
    const std::string key = lower(name);
    // An empty name skips registered fonts and asks fontconfig for sans-serif.
    if (!key.empty()) {
        const auto mem = m_memory.find(key);
        if (mem != m_memory.end()) return mem->second->face;
    }
    // Misses are cached as null too, so an unknown name costs one fontconfig match.
    const auto known = m_byName.find(key);
    if (known != m_byName.end()) return known->second;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(key.empty() ? "sans-serif" : name.c_str()));
    std::string path;
    int index = 0;
    FT_Face face = matchFont(pattern, path, index) ? openFile(path, index) : nullptr;
    FcPatternDestroy(pattern);
    m_byName[key] = face;
    return face;
}

FT_Face FontLibrary::faceForChar(FT_Face primary, uint32_t codepoint) {
    // Glyph index 0 means the face has no glyph for the code point.
    if (primary && FT_Get_Char_Index(primary, codepoint) != 0) return primary;
    const auto it = m_fallback.find(codepoint);
    if (it != m_fallback.end()) return it->second;
    FT_Face face = nullptr;
    for (const auto& [key, font] : m_memory)
        if (font->face && FT_Get_Char_Index(font->face, codepoint) != 0) {
            face = font->face;
            break;
        }
    if (!face) {
        FcPattern* pattern = FcPatternCreate();
        FcCharSet* chars = FcCharSetCreate();
        FcCharSetAddChar(chars, codepoint);
        FcPatternAddCharSet(pattern, FC_CHARSET, chars);
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
        std::string path;
        int index = 0;
        if (matchFont(pattern, path, index)) {
            FT_Face candidate = openFile(path, index);
            // fontconfig returns its best match even when no font covers the character, so
            // coverage is checked again on the opened face.
            if (candidate && FT_Get_Char_Index(candidate, codepoint) != 0) face = candidate;
        }
        FcCharSetDestroy(chars);
        FcPatternDestroy(pattern);
    }
    m_fallback[codepoint] = face;
    return face;
}

}  // namespace cocos2d
