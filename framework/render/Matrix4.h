#pragma once
// 4x4 float matrices (column-major, as GL takes them) for the view-projection and camera transforms.

#include <cmath>

namespace cocos2d::render {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 identity() { return Mat4{}; }

    // Maps (left..right, bottom..top) to clip space; z passes through [-1, 1].
    static Mat4 ortho(float left, float right, float bottom, float top, float zNear = -1024.f, float zFar = 1024.f) {
        Mat4 r;
        r.m[0] = 2.f / (right - left);
        r.m[5] = 2.f / (top - bottom);
        r.m[10] = -2.f / (zFar - zNear);
        r.m[12] = -(right + left) / (right - left);
        r.m[13] = -(top + bottom) / (top - bottom);
        r.m[14] = -(zFar + zNear) / (zFar - zNear);
        return r;
    }

    static Mat4 perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
        Mat4 r;
        const float f = 1.f / std::tan(fovYDegrees * 3.14159265358979f / 360.f);
        r.m[0] = f / aspect;
        r.m[5] = f;
        r.m[10] = (zFar + zNear) / (zNear - zFar);
        r.m[11] = -1.f;
        r.m[14] = 2.f * zFar * zNear / (zNear - zFar);
        r.m[15] = 0.f;
        return r;
    }

    static Mat4 lookAt(float ex, float ey, float ez, float cx, float cy, float cz, float ux, float uy, float uz) {
        float fx = cx - ex, fy = cy - ey, fz = cz - ez;
        const float fl = std::sqrt(fx * fx + fy * fy + fz * fz);
        fx /= fl; fy /= fl; fz /= fl;
        float sx = fy * uz - fz * uy, sy = fz * ux - fx * uz, sz = fx * uy - fy * ux;
        const float sl = std::sqrt(sx * sx + sy * sy + sz * sz);
        sx /= sl; sy /= sl; sz /= sl;
        const float vx = sy * fz - sz * fy, vy = sz * fx - sx * fz, vz = sx * fy - sy * fx;
        Mat4 r;
        r.m[0] = sx; r.m[4] = sy; r.m[8] = sz;
        r.m[1] = vx; r.m[5] = vy; r.m[9] = vz;
        r.m[2] = -fx; r.m[6] = -fy; r.m[10] = -fz;
        r.m[12] = -(sx * ex + sy * ey + sz * ez);
        r.m[13] = -(vx * ex + vy * ey + vz * ez);
        r.m[14] = fx * ex + fy * ey + fz * ez;
        return r;
    }

    static Mat4 translation(float x, float y, float z) {
        Mat4 r;
        r.m[12] = x; r.m[13] = y; r.m[14] = z;
        return r;
    }

    // Rotation about an axis through the origin (angle in degrees, counter-clockwise looking down the axis).
    static Mat4 rotation(float degrees, float ax, float ay, float az) {
        const float l = std::sqrt(ax * ax + ay * ay + az * az);
        ax /= l; ay /= l; az /= l;
        const float a = degrees * 3.14159265358979f / 180.f, c = std::cos(a), s = std::sin(a), t = 1.f - c;
        Mat4 r;
        r.m[0] = t * ax * ax + c;      r.m[4] = t * ax * ay - s * az; r.m[8] = t * ax * az + s * ay;
        r.m[1] = t * ax * ay + s * az; r.m[5] = t * ay * ay + c;      r.m[9] = t * ay * az - s * ax;
        r.m[2] = t * ax * az - s * ay; r.m[6] = t * ay * az + s * ax; r.m[10] = t * az * az + c;
        return r;
    }

    // The 2D view with a perspective camera: at z = 0 it maps points exactly as ortho(0, w, 0, h) does, so
    // scenes can switch to it for 3D camera effects without moving.
    static Mat4 perspectiveView(float width, float height) {
        const float zEye = height / 1.1566f;
        return perspective(60.f, width / height, 0.5f, zEye * 2.f) *
               lookAt(width / 2, height / 2, zEye, width / 2, height / 2, 0, 0, 1, 0);
    }

    Mat4 operator*(const Mat4& b) const {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += m[k * 4 + row] * b.m[c * 4 + k];
                r.m[c * 4 + row] = s;
            }
        return r;
    }

    bool operator==(const Mat4& o) const {
        for (int i = 0; i < 16; ++i)
            if (m[i] != o.m[i]) return false;
        return true;
    }
};

}  // namespace cocos2d::render
