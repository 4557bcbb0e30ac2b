#pragma once
// Readers for the resource formats that the data check inspects: just enough of PNG, WAV, AngelCode .fnt,
// particle property lists and TrueType to tell whether the game can use a file.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace data_check {

// Bytes of a resource by its bare name, or nothing when the archive has no such entry.
using FileLookup = std::function<std::optional<std::string>(const std::string& name)>;

struct PngSize {
  int width = 0;
  int height = 0;
};
// The size from the IHDR chunk; nothing when the bytes are no PNG.
std::optional<PngSize> pngSize(const std::string& bytes);

// Empty when the bytes are a WAV the game's loader takes (RIFF/WAVE, PCM 16-bit, "data" at offset 36),
// else what is wrong.
std::string wavProblem(const std::string& bytes);

struct BitmapFont {
  std::set<char32_t> chars;
  std::string pageFile;
  int pages = 0;
};
// Parses an AngelCode text .fnt; nothing when it is not one.
std::optional<BitmapFont> parseFnt(const std::string& text);

// The top-level <key>/<value> pairs of an XML property list, values as text; nothing when it is not one.
std::optional<std::map<std::string, std::string>> parsePlist(const std::string& text);

// True for a TrueType font with sfnt version 1.0 (the only kind the game registers with a family name).
bool isTrueType10(const std::string& bytes);

// Every character the font (TrueType bytes) maps to a glyph; empty when FreeType cannot open it.
std::set<char32_t> fontCharacters(const std::string& fontBytes);

std::u32string utf8ToUtf32(const std::string& text);
std::string utf32ToUtf8(char32_t c);

}  // namespace data_check
