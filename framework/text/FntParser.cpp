/*
 * Parses the text form of a bitmap-font description into a FntFont. Each line is split into a
 * leading keyword and key=value fields. common, page, char and kerning lines fill the matching
 * members, and every other keyword is ignored. Numbers pass through toNumber, so out-of-range or
 * non-numeric values act as if absent. out is reset first, and success needs at least one common
 * line and one usable page.
 */
#include "framework/text/FntParser.h"

#include <cstdlib>
#include <string_view>
#include <vector>

namespace cocos2d {

namespace {

// Values in a description are small; anything beyond this is garbage and counts as absent, which keeps the
// layout arithmetic far from overflow.
constexpr long kValueLimit = 1 << 24;

struct Field {
    std::string_view key;
    std::string value;
};

// Returns the fields and sets keyword to the first token. A key with no '=' gets an empty value.
// Spaces, tabs and carriage returns separate tokens, so CRLF line endings parse the same as LF.
std::vector<Field> splitFields(std::string_view line, std::string_view& keyword) {
    std::vector<Field> fields;
    size_t i = 0;
    auto skipSpace = [&] {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    };
    skipSpace();
    const size_t kwStart = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    keyword = line.substr(kwStart, i - kwStart);
    while (true) {
        skipSpace();
        if (i >= line.size()) break;
        const size_t keyStart = i;
        while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
        Field f;
        f.key = line.substr(keyStart, i - keyStart);
        if (i < line.size() && line[i] == '=') {
            ++i;
            // A quoted value may contain spaces; an unterminated quote runs to the end of the
            // line.
            if (i < line.size() && line[i] == '"') {
                const size_t start = ++i;
                while (i < line.size() && line[i] != '"') ++i;
                f.value.assign(line.substr(start, i - start));
                if (i < line.size()) ++i;
            } else {
                const size_t start = i;
                while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
                f.value.assign(line.substr(start, i - start));
            }
        }
        fields.push_back(std::move(f));
    }
    return fields;
}

// strtol reads only a leading number, so "12px" gives 12 while "px" fails. Its overflow result
// lies outside the limit too, so it is rejected like any value beyond ±16777216.
bool toNumber(const std::string& text, long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str()) return false;
    if (v < -kValueLimit || v > kValueLimit) return false;
    out = v;
    return true;
}

}  // namespace

bool parseFnt(const char* data, size_t size, FntFont& out, std::string* error) {
    out = FntFont{};
    if (!data) size = 0;
    bool haveCommon = false;
    const std::string_view text(data ? data : "", size);
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view keyword;
        const std::vector<Field> fields = splitFields(text.substr(pos, end - pos), keyword);
        // When the last line has no newline, end equals the size and pos moves past it, which ends
        // the loop.
        pos = end + 1;

        // Both lookups use the first field with that key. A missing or invalid number returns
        // false and leaves the caller's default in place.
        auto number = [&](std::string_view key, long& value) {
            for (const Field& f : fields)
                if (f.key == key) return toNumber(f.value, value);
            return false;
        };
        auto text_ = [&](std::string_view key) -> const std::string* {
            for (const Field& f : fields)
                if (f.key == key) return &f.value;
            return nullptr;
        };

        if (keyword == "common") {
            long lineHeight = 0, base = 0;
            number("lineHeight", lineHeight);
            number("base", base);
            // A missing, zero or negative lineHeight is stored as 0; base is kept as given, sign
            // included.
            out.lineHeight = lineHeight > 0 ? static_cast<int>(lineHeight) : 0;
            out.base = static_cast<int>(base);
            haveCommon = true;
        } else if (keyword == "page") {
            long id = -1;
            const std::string* file = text_("file");
            // A page needs a non-negative id and a non-empty file; a repeated id replaces the
            // earlier file.
            if (number("id", id) && id >= 0 && file && !file->empty()) out.pages[static_cast<int>(id)] = *file;
        } else if (keyword == "char") {
            long id = -1, x = 0, y = 0, w = 0, h = 0, xo = 0, yo = 0, xa = 0, page = 0;
            // A char line without a valid code point is skipped. Offsets and advance may be
            // negative, but the rectangle and page may not; a later line for the same id replaces
            // the earlier one.
            if (!number("id", id) || id < 0 || id > 0x10FFFF) continue;
            number("x", x);
            number("y", y);
            number("width", w);
            number("height", h);
            number("xoffset", xo);
            number("yoffset", yo);
            number("xadvance", xa);
            number("page", page);
            if (x < 0 || y < 0 || w < 0 || h < 0 || page < 0) continue;
            out.glyphs[static_cast<uint32_t>(id)] =
                FntGlyph{int(x), int(y), int(w), int(h), int(xo), int(yo), int(xa), int(page)};
        } else if (keyword == "kerning") {
            // All three values are required, and both ids must lie within the Unicode range.
            long first = -1, second = -1, amount = 0;
            if (number("first", first) && number("second", second) && number("amount", amount) && first >= 0 &&
                second >= 0 && first <= 0x10FFFF && second <= 0x10FFFF)
                out.kerning[{uint32_t(first), uint32_t(second)}] = static_cast<int>(amount);
        }
    }
    if (!haveCommon) {
        if (error) *error = "no common line";
        return false;
    }
    if (out.pages.empty()) {
        if (error) *error = "no page";
        return false;
    }
    return true;
}

}  // namespace cocos2d
