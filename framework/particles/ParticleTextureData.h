#pragma once
// The texture a particle description may carry inline: base64 of a gzip (or zlib) stream holding a PNG.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace cocos2d {

// Caps for untrusted descriptions: the base64 text, the inflated image file, and the image's sides.
inline constexpr size_t kParticleTextureMaxEncoded = 4u << 20;
inline constexpr size_t kParticleTextureMaxInflated = 4u << 20;
inline constexpr int kParticleTextureMaxSide = 1024;

// The inflated bytes; nullopt for bad base64, a damaged stream, or output above kParticleTextureMaxInflated
// (inflation stops there, so a compression bomb costs no more than the cap).
std::optional<std::vector<uint8_t>> inflateParticleTextureData(std::string_view base64);

// True when the bytes start like a PNG whose header announces sides within kParticleTextureMaxSide.
bool isAcceptableParticlePng(const uint8_t* data, size_t size);

}  // namespace cocos2d
