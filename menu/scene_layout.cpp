#include "menu/scene_layout.h"

#include <algorithm>
#include <cmath>

SceneLayout computeSceneLayout(float w, float h, bool adMode) {
  const float sx = w / kDesignWidth;
  float sy = h / kDesignHeight;
  if (adMode) sy *= 0.9f;
  SceneLayout layout;
  const float s = std::min(sx, sy);
  layout.scale = s;
  // The layer scales about its centre; the second terms move its lower-left corner back to the centred spot.
  const float lift = adMode ? std::trunc(0.05f * h) : 0.0f;
  layout.x = (w - std::trunc(kDesignWidth * s)) * 0.5f + std::trunc(0.5f * w * (s - 1.0f));
  layout.y = (h - std::trunc(kDesignHeight * s)) * 0.5f + std::trunc(0.5f * h * (s - 1.0f)) + lift;
  return layout;
}
