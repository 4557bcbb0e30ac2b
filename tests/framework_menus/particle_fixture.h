#pragma once
// Particle descriptions for tests: a property-list text built from key/value pairs, with an embedded texture
// when asked, and a random source without variance.

#include <map>
#include <string>
#include <vector>

namespace particle_fixture {

using Keys = std::map<std::string, std::string>;

// A gravity-mode emitter of 10 white particles, 8 points wide, at rest, living 1 s, emitting for 0.5 s.
Keys basicKeys();
// The keys as an XML property list; values go in <real> elements except "true"/"false".
std::string plistText(const Keys& keys);
// base64 of the gzip of bytes.
std::string gzipBase64(const std::vector<uint8_t>& bytes);
// A small opaque white PNG.
std::vector<uint8_t> whitePng(int side = 4);

float noVariance();

}  // namespace particle_fixture
