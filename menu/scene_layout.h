#pragma once
// Where the fixed 640 x 860 design area lands in a window: one uniform scale, centred, and in ad mode squeezed
// to 90 % of the height and lifted by 5 % of the window height to leave room for a banner.

constexpr float kDesignWidth = 640.0f;
constexpr float kDesignHeight = 860.0f;

struct SceneLayout {
  float scale = 1.0f;
  // Position of the window-sized content layer, which scales about its centre; in window pixels.
  float x = 0.0f;
  float y = 0.0f;
};

SceneLayout computeSceneLayout(float windowWidth, float windowHeight, bool adMode);
