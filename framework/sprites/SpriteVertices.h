#pragma once
// Turning node-space corners into renderer vertices: the node's model-view transform and its
// premultiplied colour.

#include "framework/base/CCAffineTransform.h"
#include "framework/base/ccTypes.h"
#include "framework/render/Renderer.h"

namespace cocos2d {

inline render::Vertex makeVertex(const CCAffineTransform& t, float x, float y, float u, float v, ccColor4B c) {
    return render::Vertex{t.a * x + t.c * y + t.tx, t.b * x + t.d * y + t.ty, u, v, c.r, c.g, c.b, c.a};
}

// The colour a premultiplied texture is drawn with: RGB scaled by the opacity when opacityModifiesRGB.
inline ccColor4B drawColor(ccColor3B color, GLubyte opacity, bool opacityModifiesRGB) {
    if (!opacityModifiesRGB) return ccColor4B{color.r, color.g, color.b, opacity};
    return ccColor4B{static_cast<GLubyte>(color.r * opacity / 255), static_cast<GLubyte>(color.g * opacity / 255),
                     static_cast<GLubyte>(color.b * opacity / 255), opacity};
}

inline render::BlendFunc toRenderBlend(const ccBlendFunc& f) { return render::BlendFunc{f.src, f.dst}; }

inline constexpr ccBlendFunc kCCBlendFuncPremultiplied{1 /*GL_ONE*/, 0x0303 /*GL_ONE_MINUS_SRC_ALPHA*/};

}  // namespace cocos2d
