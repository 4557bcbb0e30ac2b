/*
 * Holds the single statistics record, created on first use and reset by assignment.
 */
#include "framework/render/RenderStats.h"

namespace cocos2d::render {

RenderStats& renderStats() {
    static RenderStats stats;
    return stats;
}

void resetRenderStats() { renderStats() = RenderStats{}; }

}  // namespace cocos2d::render
