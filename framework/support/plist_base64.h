#pragma once
// Base64 decoding for data embedded in property lists (particle textures).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace cocos2d {

// Decodes standard base64; whitespace is skipped and '=' padding is optional at the end. Nullopt when the text
// holds any other character, padding in the middle, a dangling single character, or would decode to more than
// maxBytes.
std::optional<std::vector<uint8_t>> plistDecodeBase64(std::string_view text, size_t maxBytes);

}  // namespace cocos2d
