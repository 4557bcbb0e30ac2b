#pragma once
// The one place that talks to OpenGL. Nodes describe what to draw (quads, strips, fans in world coordinates);
// the renderer records a frame, merges quads of the same texture, blend function and view matrix into one draw
// call (a quad may join an earlier batch when nothing drawn in between overlaps it, so the picture is the same),
// and skips a frame that is identical to the one already on screen.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/render/GpuTexture.h"
#include "framework/render/Matrix4.h"

namespace cocos2d::render {

struct Vertex {
    float x, y;  // world coordinates (points)
    float u, v;  // texture coordinates
    uint8_t r, g, b, a;  // premultiplied colour
};

// GL blend factors (GLenum values, so the header needs no GL include).
struct BlendFunc {
    unsigned src;
    unsigned dst;
    bool operator==(const BlendFunc&) const = default;
};
inline constexpr BlendFunc kBlendPremultiplied{1 /*GL_ONE*/, 0x0303 /*GL_ONE_MINUS_SRC_ALPHA*/};
inline constexpr BlendFunc kBlendStraightAlpha{0x0302 /*GL_SRC_ALPHA*/, 0x0303};

// How a quad submission counts in the statistics: a sprite or colour layer is one strip of 4 vertices (2
// triangles, 4 vertices); atlas quads (bitmap text, particles, grids) count 2 triangles and 6 vertices each.
enum class QuadStats { Sprite, Atlas };

class Renderer {
public:
    static Renderer& instance();

    // With a current GL 2.1 context: loads GL entry points, builds shaders and buffers. False when unusable.
    bool initGL();
    // Before the context goes away (it must still be current): frees GL objects and reads back the pixels of
    // textures only GL holds. Textures re-upload under the next context.
    void shutdownGL();
    // A texture whose pixels now live only in GL under the current context.
    void rememberUploaded(std::weak_ptr<GpuTexture> texture);
    // Reads back every remembered texture that is still alive; the current context must be the renderer's.
    void keepTexturePixelsOnCpu();
    bool isReady() const { return m_ready; }
    uint64_t contextGeneration() const { return m_generation; }

    // Starts recording a frame for a drawable of pixelWidth x pixelHeight showing width x height points.
    void beginFrame(int pixelWidth, int pixelHeight, float width, float height);
    void setClearColor(float r, float g, float b, float a);
    // Executes what is left of the frame. False when the frame equals the one already presented and nothing
    // forced a redraw, so the caller need not swap.
    bool endFrame();
    // The next endFrame draws even when nothing changed (exposed or resized window).
    void invalidate() { m_forceRedraw = true; }
    // Executes recorded commands now (before reading pixels or switching render targets).
    void flush();

    // View-projection for the following submissions; the default is the 2D view of the current target.
    void setViewProjection(const Mat4& matrix);
    const Mat4& viewProjection() const { return m_currentMatrix; }
    Mat4 projection2D() const;  // ortho over the current target's points, origin bottom-left
    Mat4 projection3D() const;  // perspective camera with the same mapping at z = 0
    float targetWidth() const { return m_width; }
    float targetHeight() const { return m_height; }

    // 4 vertices per quad in the order bottom-left, bottom-right, top-left, top-right. A null texture draws
    // the vertex colours.
    void drawQuads(const TexturePtr& texture, BlendFunc blend, const Vertex* vertices, size_t quadCount,
                   QuadStats stats);
    void drawStrip(const TexturePtr& texture, BlendFunc blend, const Vertex* vertices, size_t count);
    void drawFan(const TexturePtr& texture, BlendFunc blend, const Vertex* vertices, size_t count);

    // Render targets (framebuffer objects); used through RenderTarget.
    void pushTarget(unsigned framebuffer, int pixelWidth, int pixelHeight, float width, float height, bool clear);
    void popTarget();

    // RGBA rows, bottom row first, of the current target in pixels.
    std::vector<uint8_t> readPixels(int x, int y, int width, int height);

    void forgetBoundTexture() { m_boundTexture = ~0u; }

private:
    enum class Primitive : uint8_t { Quads, Strip, Fan };
    struct Bounds {
        float x0, y0, x1, y1;
        bool overlaps(const Bounds& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
        void add(const Bounds& o);
    };
    struct Command {
        Primitive primitive;
        TexturePtr texture;
        BlendFunc blend;
        uint32_t matrix;
        Bounds bounds;  // union of its pieces, for a quick test
        size_t slot;    // index into m_vertexPool and m_boundsPool
    };
    struct Signature {
        Primitive primitive;
        uint64_t texture;
        BlendFunc blend;
        uint32_t matrix, count;
        bool operator==(const Signature&) const = default;
    };
    struct Target {
        unsigned framebuffer;
        int pixelWidth, pixelHeight;
        float width, height;
        Mat4 matrix;
    };

    Renderer() = default;
    void submit(Primitive primitive, const TexturePtr& texture, BlendFunc blend, const Vertex* vertices,
                size_t count);
    void execute();
    void gatherVertices(size_t fromCommand);
    // Whether anything cmd draws overlaps the quads being submitted (m_pieces, with union bounds).
    bool overlaps(const Command& cmd, const Bounds& bounds) const;
    void ensureIndices(size_t quadCount);
    void applyViewport();
    const TexturePtr& white();

    bool m_ready = false;
    uint64_t m_generation = 0;
    unsigned m_program = 0, m_vertexBuffer = 0, m_indexBuffer = 0;
    int m_locMatrix = -1, m_locTexture = -1, m_locPosition = -1, m_locTexCoord = -1, m_locColor = -1;
    size_t m_indexQuads = 0;
    unsigned m_boundTexture = ~0u;

    int m_pixelWidth = 0, m_pixelHeight = 0;
    float m_width = 0, m_height = 0;
    unsigned m_framebuffer = 0;
    float m_clear[4] = {0, 0, 0, 1};
    bool m_clearPending = false;
    bool m_forceRedraw = true;
    bool m_frameDirty = false;  // something was executed mid-frame, so the frame cannot be skipped
    std::vector<Target> m_targets;
    std::vector<std::weak_ptr<GpuTexture>> m_gpuOnlyTextures;
    size_t m_gpuOnlyPruneAt = 64;

    Mat4 m_currentMatrix;
    std::vector<Mat4> m_matrices;
    std::vector<std::vector<Vertex>> m_vertexPool;  // one list per command, reused from frame to frame
    std::vector<std::vector<Bounds>> m_boundsPool;  // per command: each quad's (or the strip's) bounds
    std::vector<Bounds> m_pieces;                   // the submission being placed
    std::vector<Vertex> m_vertices;                 // the commands' vertices in order, as uploaded
    std::vector<uint32_t> m_firsts;                 // each command's first vertex in m_vertices
    std::vector<Command> m_commands;
    size_t m_executed = 0;

    std::vector<Vertex> m_lastVertices;
    std::vector<Signature> m_lastCommands;
    std::vector<Mat4> m_lastMatrices;
    TexturePtr m_white;
};

}  // namespace cocos2d::render
