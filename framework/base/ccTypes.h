/*
 * Defines byte and float colour types with their converters, vertex and texture-coordinate
 * structs, the interleaved vertex and quad layouts, blend functions and text alignments. Byte
 * colours become float colours by dividing each channel by 255. Float colours become byte colours
 * by multiplying by 255 and truncating.
 */
#pragma once
// Plain value types shared by nodes, actions and the renderer. The GL scalar typedefs repeat the system GL
// header's definitions exactly, so both may be included together; this header itself needs no GL.

#include "framework/base/CCGeometry.h"

typedef unsigned int GLenum;
typedef unsigned char GLboolean;
typedef unsigned int GLbitfield;
typedef signed char GLbyte;
typedef short GLshort;
typedef int GLint;
typedef unsigned char GLubyte;
typedef unsigned short GLushort;
typedef unsigned int GLuint;
typedef int GLsizei;
typedef float GLfloat;
typedef float GLclampf;

namespace cocos2d {

struct ccColor3B {
    GLubyte r;
    GLubyte g;
    GLubyte b;
};
inline constexpr ccColor3B ccc3(GLubyte r, GLubyte g, GLubyte b) { return ccColor3B{r, g, b}; }
inline bool operator==(const ccColor3B& a, const ccColor3B& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
inline bool operator!=(const ccColor3B& a, const ccColor3B& b) { return !(a == b); }

inline constexpr ccColor3B ccWHITE{255, 255, 255};
inline constexpr ccColor3B ccYELLOW{255, 255, 0};
inline constexpr ccColor3B ccBLUE{0, 0, 255};
inline constexpr ccColor3B ccGREEN{0, 255, 0};
inline constexpr ccColor3B ccRED{255, 0, 0};
inline constexpr ccColor3B ccMAGENTA{255, 0, 255};
inline constexpr ccColor3B ccBLACK{0, 0, 0};
inline constexpr ccColor3B ccORANGE{255, 127, 0};
inline constexpr ccColor3B ccGRAY{166, 166, 166};

struct ccColor4B {
    GLubyte r;
    GLubyte g;
    GLubyte b;
    GLubyte a;
};
inline constexpr ccColor4B ccc4(GLubyte r, GLubyte g, GLubyte b, GLubyte o) { return ccColor4B{r, g, b, o}; }

// Float colour with each channel in 0 to 1, the range the converters below map to and from.
struct ccColor4F {
    GLfloat r;
    GLfloat g;
    GLfloat b;
    GLfloat a;
};
inline constexpr ccColor4F ccc4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { return ccColor4F{r, g, b, a}; }
// Alpha is fixed at 1: ccc3(255, 127, 0) gives r 1.0, g about 0.498, b 0, a 1.0.
inline ccColor4F ccc4FFromccc3B(ccColor3B c) { return ccColor4F{c.r / 255.f, c.g / 255.f, c.b / 255.f, 1.f}; }
inline ccColor4F ccc4FFromccc4B(ccColor4B c) { return ccColor4F{c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f}; }
inline ccColor4B ccc4BFromccc4F(ccColor4F c)
{
    // Truncates rather than rounds, so 0.5 * 255 = 127.5 becomes 127. Channels are expected in 0
    // to 1.
    return ccColor4B{(GLubyte)(c.r * 255), (GLubyte)(c.g * 255), (GLubyte)(c.b * 255), (GLubyte)(c.a * 255)};
}

struct ccVertex2F {
    GLfloat x;
    GLfloat y;
};
inline constexpr ccVertex2F vertex2(float x, float y) { return ccVertex2F{x, y}; }
struct ccVertex3F {
    GLfloat x;
    GLfloat y;
    GLfloat z;
};
inline constexpr ccVertex3F vertex3(float x, float y, float z) { return ccVertex3F{x, y, z}; }
struct ccTex2F {
    GLfloat u;
    GLfloat v;
};
inline constexpr ccTex2F tex2(float u, float v) { return ccTex2F{u, v}; }

// Position, colour and texture coordinate are interleaved per vertex, in this member order.
struct ccV2F_C4B_T2F {
    ccVertex2F vertices;
    ccColor4B colors;
    ccTex2F texCoords;
};
struct ccV3F_C4B_T2F {
    ccVertex3F vertices;
    ccColor4B colors;
    ccTex2F texCoords;
};
// One textured rectangle made of four corner vertices, stored in the order tl, bl, tr, br.
struct ccV3F_C4B_T2F_Quad {
    ccV3F_C4B_T2F tl;
    ccV3F_C4B_T2F bl;
    ccV3F_C4B_T2F tr;
    ccV3F_C4B_T2F br;
};

// Source and destination blend factors, given as GL enum values.
struct ccBlendFunc {
    GLenum src;
    GLenum dst;
};

enum CCTextAlignment {
    kCCTextAlignmentLeft,
    kCCTextAlignmentCenter,
    kCCTextAlignmentRight,
};

enum CCVerticalTextAlignment {
    kCCVerticalTextAlignmentTop,
    kCCVerticalTextAlignmentCenter,
    kCCVerticalTextAlignmentBottom,
};

}  // namespace cocos2d
