#pragma once
// Program-wide draw statistics: every drawing routine adds to them whether or not the statistics display is on;
// the display reads and zeroes them once per frame.

#include <cstdint>

namespace cocos2d::render {

struct RenderStats {
    uint32_t draws = 0;      // GL draw calls
    uint32_t triangles = 0;  // per primitive: a quad strip 2, n atlas quads 2n, a strip/fan of n vertices n - 2
    uint32_t vertices = 0;   // per primitive: a quad strip 4, n atlas quads 6n, a strip/fan of n vertices n
};

RenderStats& renderStats();
void resetRenderStats();

}  // namespace cocos2d::render
