#pragma once
// Encoders for small test images, so fixtures are made in the test instead of committed.

#include <cstdint>
#include <string>
#include <vector>

namespace fixtures {

// rgba: straight (not premultiplied) alpha, first row at the top.
std::vector<uint8_t> encodePng(int width, int height, const std::vector<uint8_t>& rgba);
std::vector<uint8_t> encodeJpeg(int width, int height, const std::vector<uint8_t>& rgb, int quality = 95);
std::vector<uint8_t> solidRgba(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> readFile(const std::string& path);

}  // namespace fixtures
