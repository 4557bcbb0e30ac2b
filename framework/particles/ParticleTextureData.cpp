/*
 * Turns an inline particle texture from base64 text into inflated image bytes under fixed size
 * caps. It also checks that bytes begin with a PNG header whose declared sides lie within the side
 * cap.
 */
#include "framework/particles/ParticleTextureData.h"

#include <zlib.h>

#include <cstring>

#include "framework/support/plist_base64.h"

namespace cocos2d {

std::optional<std::vector<uint8_t>> inflateParticleTextureData(std::string_view base64)
{
    // Oversized text is refused before any decoding work.
    if (base64.size() > kParticleTextureMaxEncoded) return std::nullopt;
    std::optional<std::vector<uint8_t>> compressed = plistDecodeBase64(base64, kParticleTextureMaxEncoded);
    if (!compressed || compressed->empty()) return std::nullopt;

    z_stream stream;
    // Zeroing leaves zalloc, zfree and opaque null, so zlib uses its default allocator.
    std::memset(&stream, 0, sizeof stream);
    // 15 + 32: accept gzip and zlib headers alike.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return std::nullopt;
    stream.next_in = compressed->data();
    stream.avail_in = (uInt)compressed->size();

    std::vector<uint8_t> out;
    uint8_t chunk[16384];
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        const size_t produced = sizeof chunk - stream.avail_out;
        // Checked before appending, so out never grows past the cap: with 100 bytes of room left,
        // a full 16384-byte chunk fails the call.
        if (out.size() + produced > kParticleTextureMaxInflated) {
            status = Z_DATA_ERROR;
            break;
        }
        out.insert(out.end(), chunk, chunk + produced);
        // No progress and no input left: a truncated stream.
        if (status == Z_OK && produced == 0 && stream.avail_in == 0) {
            status = Z_DATA_ERROR;
            break;
        }
    }
    // Reached on every path after a successful init, freeing zlib's state.
    inflateEnd(&stream);
    // Only a stream that reached its end counts; output from a failed or capped stream is
    // discarded.
    if (status != Z_STREAM_END) return std::nullopt;
    return out;
}

bool isAcceptableParticlePng(const uint8_t* data, size_t size)
{
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Signature, then the IHDR chunk: length, "IHDR", width, height (big-endian).
    if (size < 24 || std::memcmp(data, kSignature, 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
    auto be32 = [](const uint8_t* p) {
        return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | (uint32_t)p[3];
    };
    const uint32_t width = be32(data + 16), height = be32(data + 20);
    // Only the declared sides are checked, not the rest of the file: 1x1 and 1024x1024 pass, while
    // 0 or 1025 on either side fails.
    return width >= 1 && height >= 1 && width <= (uint32_t)kParticleTextureMaxSide &&
           height <= (uint32_t)kParticleTextureMaxSide;
}

}  // namespace cocos2d
