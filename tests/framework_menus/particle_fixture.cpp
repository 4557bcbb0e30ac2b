/*
 * Builds particle descriptions for tests as XML property-list text: a map of emitter keys to
 * string values is written out element by element, with a texture embedded as base64 of
 * gzip-compressed PNG bytes. basicKeys combines the others through gzipBase64(whitePng()), so any
 * description made from it carries its own 4-pixel white texture. noVariance is a constant
 * function handed to the particle system as its random source.
 */
#include "tests/framework_menus/particle_fixture.h"

#include <zlib.h>

#include <cstring>
#include <stdexcept>

#include "tests/framework_render/image_fixtures.h"

namespace particle_fixture {

Keys basicKeys()
{
    // Blend source 1 and destination 771 are the OpenGL ONE and ONE_MINUS_SRC_ALPHA factors, the
    // premultiplied-alpha blend.
    return Keys{
        {"maxParticles", "10"},       {"duration", "0.5"},           {"particleLifespan", "1"},
        {"emitterType", "0"},         {"angle", "90"},               {"speed", "0"},
        {"startParticleSize", "8"},   {"finishParticleSize", "-1"},  {"startColorRed", "1"},
        {"startColorGreen", "1"},     {"startColorBlue", "1"},       {"startColorAlpha", "1"},
        {"finishColorRed", "1"},      {"finishColorGreen", "1"},     {"finishColorBlue", "1"},
        {"finishColorAlpha", "1"},    {"blendFuncSource", "1"},      {"blendFuncDestination", "771"},
        {"textureImageData", gzipBase64(whitePng())},
    };
}

std::string plistText(const Keys& keys)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n";
    for (const auto& [key, value] : keys) {
        text += "<key>" + key + "</key>";
        // "true" and "false" become the empty <true/> and <false/> elements, the two texture keys
        // go in <string>, and every other value, even text such as "12,5", goes in <real>
        // unchanged.
        if (value == "true" || value == "false") text += "<" + value + "/>\n";
        else if (key == "textureFileName" || key == "textureImageData") text += "<string>" + value + "</string>\n";
        else text += "<real>" + value + "</real>\n";
    }
    return text + "</dict></plist>\n";
}

std::string gzipBase64(const std::vector<uint8_t>& bytes)
{
    z_stream s;
    std::memset(&s, 0, sizeof s);
    // Window bits 16 + 15 make zlib write a gzip header and trailer instead of a zlib one; level 9
    // is the highest compression.
    if (deflateInit2(&s, 9, Z_DEFLATED, 16 + 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("deflate");
    // deflateBound plus slack lets the single Z_FINISH call finish the stream; if it does not, the
    // function throws.
    std::vector<uint8_t> out(deflateBound(&s, bytes.size()) + 32);
    s.next_in = const_cast<uint8_t*>(bytes.data());
    s.avail_in = (uInt)bytes.size();
    s.next_out = out.data();
    s.avail_out = (uInt)out.size();
    if (deflate(&s, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("deflate");
    out.resize(s.total_out);
    deflateEnd(&s);

    static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    size_t i = 0;
    // Each full 3-byte group becomes four characters taken from 6-bit slices of a 24-bit value; a
    // trailing 1 or 2 bytes give 2 or 3 characters padded with "==" or "=".
    for (; i + 2 < out.size(); i += 3) {
        const uint32_t v = out[i] << 16 | out[i + 1] << 8 | out[i + 2];
        for (int k = 3; k >= 0; --k) text += kAlphabet[(v >> (6 * k)) & 63];
    }
    if (i + 1 == out.size()) {
        const uint32_t v = out[i] << 16;
        text += std::string{kAlphabet[v >> 18 & 63], kAlphabet[v >> 12 & 63], '=', '='};
    } else if (i + 2 == out.size()) {
        const uint32_t v = out[i] << 16 | out[i + 1] << 8;
        text += std::string{kAlphabet[v >> 18 & 63], kAlphabet[v >> 12 & 63], kAlphabet[v >> 6 & 63], '='};
    }
    return text;
}

std::vector<uint8_t> whitePng(int side) { return fixtures::encodePng(side, side, fixtures::solidRgba(side, side, 255, 255, 255, 255)); }

// Returns 0 on every call, so emission does not vary between runs.
float noVariance() { return 0.0f; }

}  // namespace particle_fixture
