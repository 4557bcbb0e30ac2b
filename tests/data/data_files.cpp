/*
 * Reads just enough of PNG, WAV, AngelCode text .fnt, XML property list and TrueType bytes to
 * judge a resource file, and converts between UTF-8 and UTF-32. Binary readers index the raw
 * string at fixed offsets through the byte helpers. Text readers scan with regexes that are built
 * once per process. Each function stands alone and keeps no state between calls.
 */
#include "tests/data/data_files.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <memory>
#include <regex>
#include <sstream>

namespace data_check {
namespace {

// Big-endian read of four bytes; the caller must ensure at + 3 is in range, e.g. bytes 00 00 01 E0
// give 480.
uint32_t be32(const std::string& b, size_t at) {
  return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
         (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3]));
}
uint32_t le32(const std::string& b, size_t at) {
  return uint32_t(uint8_t(b[at])) | (uint32_t(uint8_t(b[at + 1])) << 8) | (uint32_t(uint8_t(b[at + 2])) << 16) |
         (uint32_t(uint8_t(b[at + 3])) << 24);
}
uint16_t le16(const std::string& b, size_t at) { return uint16_t(uint8_t(b[at]) | (uint8_t(b[at + 1]) << 8)); }

}  // namespace

std::optional<PngSize> pngSize(const std::string& b) {
  // 24 bytes cover the 8-byte signature, the IHDR type at offset 12 and the big-endian width and
  // height at 16 and 20.
  if (b.size() < 24 || b.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || b.compare(12, 4, "IHDR") != 0) return {};
  return PngSize{int(be32(b, 16)), int(be32(b, 20))};
}

std::string wavProblem(const std::string& b) {
  if (b.size() < 44) return "shorter than a WAV header";
  if (b.compare(0, 4, "RIFF") != 0 || b.compare(8, 8, "WAVEfmt ") != 0) return "no RIFF/WAVEfmt header";
  if (le16(b, 20) != 1) return "not PCM";
  if (le16(b, 34) != 16) return "not 16-bit";
  if (b.compare(36, 4, "data") != 0) return "\"data\" is not at offset 36";
  // The 44-byte minimum checked above keeps size - 44 from wrapping; the data must be non-empty
  // and fit after the header.
  if (le32(b, 40) == 0 || le32(b, 40) > b.size() - 44) return "bad data size";
  return "";
}

std::optional<BitmapFont> parseFnt(const std::string& text) {
  if (text.rfind("info ", 0) != 0) return {};
  BitmapFont font;
  std::istringstream lines(text);
  std::string line;
  // Static, so each pattern is compiled once and reused across calls.
  static const std::regex page(R"re(^page id=\d+ file="([^"]*)")re");
  static const std::regex charId(R"(^char id=(\d+) )");
  static const std::regex pages(R"(\bpages=(\d+))");
  std::smatch m;
  while (std::getline(lines, line)) {
    if (std::regex_search(line, m, page)) {
      font.pageFile = m[1];
    } else if (std::regex_search(line, m, charId)) {
      font.chars.insert(char32_t(std::stoul(m[1])));
    } else if (line.rfind("common ", 0) == 0 && std::regex_search(line, m, pages)) {
      font.pages = std::stoi(m[1]);
    }
  }
  return font;
}

std::optional<std::map<std::string, std::string>> parsePlist(const std::string& text) {
  if (text.find("<plist") == std::string::npos || text.find("<dict>") == std::string::npos) return {};
  std::map<std::string, std::string> out;
  // The \2 back-reference makes the closing tag match the opening one; a repeated key keeps its
  // last value.
  static const std::regex pair(R"(<key>([^<]*)</key>\s*<(real|integer|string)>([^<]*)</\2>)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pair); it != std::sregex_iterator(); ++it)
    out[(*it)[1]] = (*it)[3];
  return out;
}

bool isTrueType10(const std::string& b) { return b.size() > 12 && be32(b, 0) == 0x00010000u; }

std::set<char32_t> fontCharacters(const std::string& fontBytes) {
  std::set<char32_t> chars;
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib)) return chars;
  // The face owner is declared later, so it is destroyed first, freeing the face before its
  // library.
  std::unique_ptr<FT_LibraryRec_, decltype(&FT_Done_FreeType)> libOwner(lib, &FT_Done_FreeType);
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(lib, reinterpret_cast<const FT_Byte*>(fontBytes.data()), FT_Long(fontBytes.size()), 0,
                         &face))
    return chars;
  std::unique_ptr<FT_FaceRec_, decltype(&FT_Done_Face)> faceOwner(face, &FT_Done_Face);
  FT_UInt glyph = 0;
  // An empty charmap yields glyph 0 at once, so the set stays empty.
  for (FT_ULong c = FT_Get_First_Char(face, &glyph); glyph != 0; c = FT_Get_Next_Char(face, c, &glyph))
    chars.insert(char32_t(c));
  return chars;
}

std::u32string utf8ToUtf32(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = s[i];
    // The lead byte picks the length, e.g. C3 BC: 0xC3 >> 5 is 6, length 2, giving (0x03 << 6) |
    // 0x3C = 0xFC.
    const size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1f) : len == 3 ? (c & 0x0f) : (c & 0x07);
    // A sequence cut off by the end of the string keeps the bits read so far; i then passes size
    // and the loop ends.
    for (size_t k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
    out.push_back(cp);
    i += len;
  }
  return out;
}

std::string utf32ToUtf8(char32_t c) {
  std::string out;
  // Inverse of the above, e.g. 0xFC, below 0x800, becomes C3 BC.
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xc0 | (c >> 6));
    out += char(0x80 | (c & 0x3f));
  } else if (c < 0x10000) {
    out += char(0xe0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3f));
    out += char(0x80 | (c & 0x3f));
  } else {
    out += char(0xf0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3f));
    out += char(0x80 | ((c >> 6) & 0x3f));
    out += char(0x80 | (c & 0x3f));
  }
  return out;
}

}  // namespace data_check
