/*
 * Checks two Mat4 factories by projecting points by hand. perspectiveView must agree with the flat
 * ortho projection on the z = 0 plane, and push points nearer the viewer outwards. A 90° rotation
 * about z must turn +x into +y.
 */
#include <gtest/gtest.h>

#include "framework/render/Matrix4.h"

using cocos2d::render::Mat4;

namespace {
// Reads m as column-major: m[12] and m[13] are the translation. The function computes clip x, y
// and w, then divides, giving normalised device coordinates; z is not needed for these checks.
void project(const Mat4& m, float x, float y, float z, float& ox, float& oy) {
    const float cx = m.m[0] * x + m.m[4] * y + m.m[8] * z + m.m[12];
    const float cy = m.m[1] * x + m.m[5] * y + m.m[9] * z + m.m[13];
    const float cw = m.m[3] * x + m.m[7] * y + m.m[11] * z + m.m[15];
    ox = cx / cw;
    oy = cy / cw;
}
}  // namespace

TEST(Matrix, PerspectiveViewMatchesTheFlatViewAtDepthZero) {
    const float w = 640, h = 860;
    const Mat4 flat = Mat4::ortho(0, w, 0, h);
    const Mat4 camera = Mat4::perspectiveView(w, h);
    const float points[][2] = {{0, 0}, {w, h}, {100, 700}, {w / 2, h / 2}, {639, 1}};
    for (const auto& p : points) {
        float fx, fy, cx, cy;
        project(flat, p[0], p[1], 0, fx, fy);
        project(camera, p[0], p[1], 0, cx, cy);
        // Points on z = 0, including corners and the centre, must land within 2e-3 of their ortho
        // position.
        EXPECT_NEAR(fx, cx, 2e-3f) << p[0] << "," << p[1];
        EXPECT_NEAR(fy, cy, 2e-3f) << p[0] << "," << p[1];
    }
    // Nearer the camera looks larger: a point towards the viewer moves away from the centre.
    float nx, ny;
    project(camera, w, h / 2, 100, nx, ny);
    // The right edge maps to x = 1 at depth 0, so a value above 1 at z = 100 shows the
    // enlargement.
    EXPECT_GT(nx, 1.f);
}

TEST(Matrix, RotationTurnsCounterClockwise) {
    const Mat4 r = Mat4::rotation(90, 0, 0, 1);
    float x, y;
    project(r, 1, 0, 0, x, y);
    EXPECT_NEAR(x, 0, 1e-6f);
    EXPECT_NEAR(y, 1, 1e-6f);
}
