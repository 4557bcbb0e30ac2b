#pragma once
// UTF-8 as the text of labels and stored names: decoding that never reads past the end, and encoding.

#include <cstdint>
#include <string>
#include <vector>

namespace cocos2d {

// Decodes UTF-8. Every byte that does not begin a well-formed character (a stray continuation byte, a cut or
// overlong sequence, a surrogate, a value past U+10FFFF) becomes one U+FFFD.
std::vector<uint32_t> decodeUtf8(const std::string& text);

// Appends the UTF-8 bytes of one code point.
void appendUtf8(std::string& out, uint32_t codepoint);

// The text as well-formed UTF-8: each byte that decodeUtf8 replaces is U+FFFD.
std::string validUtf8(const std::string& text);

}  // namespace cocos2d
