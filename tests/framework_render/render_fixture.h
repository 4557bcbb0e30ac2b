#pragma once
// A window for rendering tests, a scratch resource folder, and pixel read-back.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/nodes/CCNode.h"
#include "framework/platform/CCEGLView.h"
#include "tests/foundation/test_support.h"

namespace fixtures {

using Pixel = std::array<uint8_t, 4>;

// A fresh temporary folder holding loose resources: the current folder and the file utilities' resource
// folder while it lives, as the game runs inside its resource folder.
class ResourceFolder {
public:
    ResourceFolder();
    ~ResourceFolder();
    const std::string& path() const { return m_dir.path(); }
    std::string file(const std::string& name) const { return m_dir / name; }
    void write(const std::string& name, const std::vector<uint8_t>& bytes) const;
    void write(const std::string& name, const std::string& text) const;

private:
    test_support::TempDir m_dir;
    test_support::ScopedCwd m_cwd{m_dir.path()};
};

class RenderTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 160;
    void SetUp() override;
    void TearDown() override;
    // Draws node (as the director draws a scene) and reads the frame back, bottom row first.
    void render(cocos2d::CCNode* node);
    Pixel pixel(int x, int y) const;  // GL coordinates: origin bottom-left
    // Pixels in the rectangle whose alpha-weighted brightness is above the threshold.
    int litPixels(int x0, int y0, int x1, int y1, int threshold = 60) const;

    cocos2d::CCEGLView* view = nullptr;
    ResourceFolder resources;
    std::vector<uint8_t> frame;
};

}  // namespace fixtures
