/*
 * Records 2D draw submissions for a frame and replays them through one OpenGL 2.0 shader program.
 * drawQuads, drawStrip and drawFan pass through submit, which stores each command's vertices and
 * per-quad bounds in pooled per-command lists. A quad may fold into an earlier compatible batch
 * when nothing recorded in between overlaps it. execute uploads the vertices of every command not
 * yet run into one stream buffer and issues one draw call per command; flush, pushTarget,
 * popTarget and readPixels run it mid-frame. endFrame compares a signature, the matrix list and
 * the vertex bytes with the previous frame, and beginFrame must open each frame.
 */
#include "framework/render/Renderer.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "framework/render/RenderStats.h"

namespace cocos2d::render {

namespace {

// Positions are multiplied by the current view-projection, and the vertex colour passes to the
// fragment stage unchanged.
const char* const kVertexShader = R"(#version 120
uniform mat4 u_matrix;
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_Position = u_matrix * vec4(a_position, 0.0, 1.0);
    v_texCoord = a_texCoord;
    v_color = a_color;
}
)";

// Texel times vertex colour; with the 1x1 white texture from white() only the vertex colour
// remains.
const char* const kFragmentShader = R"(#version 120
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

// Returns the shader name, or 0 after printing the info log and deleting the shader when
// compilation fails, so callers test for 0.
unsigned compileShader(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        // One byte is held back so the zero-initialised buffer stays terminated for the printf.
        glGetShaderInfoLog(shader, sizeof log - 1, nullptr, log);
        std::fprintf(stderr, "renderer: shader compile failed: %s\n", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

// Function-local static, created on first call and shared by every caller.
Renderer& Renderer::instance() {
    static Renderer renderer;
    return renderer;
}

bool Renderer::initGL() {
    // A second call first releases the previous context's objects, which also reads back GL-only
    // texture pixels.
    if (m_ready) shutdownGL();
    glewExperimental = GL_TRUE;
    const GLenum glewStatus = glewInit();
    // GLEW reports "no GLX display" on EGL-only stacks although the entry points load; check what we need.
    if (glewStatus != GLEW_OK && glewStatus != 4 /*GLEW_ERROR_NO_GLX_DISPLAY*/) {
        std::fprintf(stderr, "renderer: GLEW: %s\n", reinterpret_cast<const char*>(glewGetErrorString(glewStatus)));
        return false;
    }
    // Both the version flag and the loaded glCreateShader pointer are required, since everything
    // below calls shader functions.
    if (!GLEW_VERSION_2_0 || !glCreateShader) {
        std::fprintf(stderr, "renderer: OpenGL 2.0 or later is needed\n");
        return false;
    }
    const unsigned vs = compileShader(GL_VERTEX_SHADER, kVertexShader);
    const unsigned fs = compileShader(GL_FRAGMENT_SHADER, kFragmentShader);
    // If either stage failed, the other is deleted so nothing leaks, and m_program is left
    // untouched.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    m_program = glCreateProgram();
    glAttachShader(m_program, vs);
    glAttachShader(m_program, fs);
    glLinkProgram(m_program);
    // The shaders are already attached, so GL keeps them until the program no longer needs them.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(m_program, GL_LINK_STATUS, &linked);
    if (!linked) {
        std::fprintf(stderr, "renderer: shader link failed\n");
        glDeleteProgram(m_program);
        m_program = 0;
        return false;
    }
    // Locations are looked up once per context and reused by every execute.
    m_locMatrix = glGetUniformLocation(m_program, "u_matrix");
    m_locTexture = glGetUniformLocation(m_program, "u_texture");
    m_locPosition = glGetAttribLocation(m_program, "a_position");
    m_locTexCoord = glGetAttribLocation(m_program, "a_texCoord");
    m_locColor = glGetAttribLocation(m_program, "a_color");
    glGenBuffers(1, &m_vertexBuffer);
    glGenBuffers(1, &m_indexBuffer);
    // Zero forces ensureIndices to fill the newly generated element buffer on first use.
    m_indexQuads = 0;
    ++m_generation;
    m_ready = true;
    // ~0u matches no texture name, so the first draw always binds.
    m_boundTexture = ~0u;
    // The first frame under a new context always draws, and no earlier signature can match it.
    m_forceRedraw = true;
    m_lastCommands.clear();
    // With depth test and culling off, drawing order alone decides what is on top, and either
    // winding is drawn.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    return true;
}

void Renderer::rememberUploaded(std::weak_ptr<GpuTexture> texture) {
    // Expired entries are pruned only when the list reaches the threshold, which then becomes
    // twice the survivors with a floor of 64; 64 entries with 40 alive leave 40 and move the
    // threshold to 80.
    if (m_gpuOnlyTextures.size() >= m_gpuOnlyPruneAt) {
        std::erase_if(m_gpuOnlyTextures, [](const std::weak_ptr<GpuTexture>& t) { return t.expired(); });
        m_gpuOnlyPruneAt = std::max<size_t>(64, m_gpuOnlyTextures.size() * 2);
    }
    m_gpuOnlyTextures.push_back(std::move(texture));
}

void Renderer::keepTexturePixelsOnCpu() {
    // Textures already destroyed fail the lock and are skipped.
    for (const std::weak_ptr<GpuTexture>& weak : m_gpuOnlyTextures)
        if (const TexturePtr texture = weak.lock()) texture->keepPixelsOnCpu();
    // Every live texture now keeps its pixels, so the list has nothing left to track.
    m_gpuOnlyTextures.clear();
}

void Renderer::shutdownGL() {
    if (!m_ready) return;
    // This must run before the buffers and program go, while the context is still current, because
    // it reads pixels from GL.
    keepTexturePixelsOnCpu();
    m_commands.clear();
    m_vertices.clear();
    m_executed = 0;
    // The white texture's GL name dies with the context; white() makes a new one on demand.
    m_white.reset();
    glDeleteBuffers(1, &m_vertexBuffer);
    glDeleteBuffers(1, &m_indexBuffer);
    glDeleteProgram(m_program);
    m_program = m_vertexBuffer = m_indexBuffer = 0;
    m_indexQuads = 0;
    m_ready = false;
    m_lastCommands.clear();
    // Pushed targets name framebuffers of this context, so the stack is dropped and drawing
    // returns to framebuffer 0.
    m_targets.clear();
    m_framebuffer = 0;
    // Names of textures made under this context are now meaningless; they re-upload under the next one.
    ++m_generation;
}

void Renderer::beginFrame(int pixelWidth, int pixelHeight, float width, float height) {
    // A change in drawable or point size forces the next endFrame to draw even when the commands
    // match.
    if (pixelWidth != m_pixelWidth || pixelHeight != m_pixelHeight || width != m_width || height != m_height)
        m_forceRedraw = true;
    m_pixelWidth = pixelWidth;
    m_pixelHeight = pixelHeight;
    m_width = width;
    m_height = height;
    // Every frame starts on the default framebuffer with an empty target stack and no recorded
    // commands.
    m_framebuffer = 0;
    m_targets.clear();
    m_vertices.clear();
    m_commands.clear();
    m_matrices.clear();
    m_executed = 0;
    m_frameDirty = false;
    // The clear waits for the first execute, so a frame that endFrame skips never touches the
    // screen.
    m_clearPending = true;
    m_currentMatrix = projection2D();
    // Matrix index 0 of every frame is the 2D projection of the drawable.
    m_matrices.push_back(m_currentMatrix);
}

void Renderer::setClearColor(float r, float g, float b, float a) {
    const float c[4] = {r, g, b, a};
    // The colour is compared byte for byte; any change makes the next endFrame redraw.
    if (std::memcmp(c, m_clear, sizeof c) != 0) m_forceRedraw = true;
    std::memcpy(m_clear, c, sizeof c);
}

Mat4 Renderer::projection2D() const { return Mat4::ortho(0, m_width, 0, m_height); }

Mat4 Renderer::projection3D() const { return Mat4::perspectiveView(m_width, m_height); }

void Renderer::setViewProjection(const Mat4& matrix) {
    m_currentMatrix = matrix;
    // A matrix is appended only when it differs from the newest entry, and submit uses the last
    // index. A repeated matrix therefore keeps batching, while A, B, A still makes three entries.
    if (!(m_matrices.back() == matrix)) m_matrices.push_back(matrix);
}

const TexturePtr& Renderer::white() {
    // Lazily made 1x1 opaque white texture, drawn wherever a submission has no texture.
    if (!m_white) m_white = std::make_shared<GpuTexture>(1, 1, std::vector<uint8_t>{255, 255, 255, 255});
    return m_white;
}

void Renderer::Bounds::add(const Bounds& o) {
    x0 = std::min(x0, o.x0);
    y0 = std::min(y0, o.y0);
    x1 = std::max(x1, o.x1);
    y1 = std::max(y1, o.y1);
}

void Renderer::submit(Primitive primitive, const TexturePtr& texture, BlendFunc blend, const Vertex* vertices,
                      size_t count) {
    // Empty submissions are dropped, as are submissions made before beginFrame, when no matrix
    // exists yet.
    if (count == 0 || m_matrices.empty()) return;
    const TexturePtr& tex = texture ? texture : white();
    // Commands refer to their matrix by its index in m_matrices, and batching compares that index.
    const uint32_t matrix = static_cast<uint32_t>(m_matrices.size() - 1);
    auto boundsOf = [](const Vertex* v, size_t n) {
        Bounds b{v[0].x, v[0].y, v[0].x, v[0].y};
        for (size_t i = 1; i < n; ++i) b.add(Bounds{v[i].x, v[i].y, v[i].x, v[i].y});
        return b;
    };
    // m_pieces gets one box per quad, or one for a whole strip or fan, so overlap tests work per
    // quad rather than on the loose union.
    m_pieces.clear();
    if (primitive == Primitive::Quads) {
        for (size_t q = 0; q + 4 <= count; q += 4) m_pieces.push_back(boundsOf(vertices + q, 4));
    } else {
        m_pieces.push_back(boundsOf(vertices, count));
    }
    // The union of all pieces serves as the command's bounds and as the quick reject in overlaps.
    Bounds bounds = m_pieces[0];
    for (const Bounds& b : m_pieces) bounds.add(b);

    if (primitive == Primitive::Quads) {
        // Join the latest batch of the same kind unless something drawn after it overlaps these quads; then
        // the order of drawing does not change what is seen. The walk back is bounded to keep submission cheap.
        constexpr size_t kLookBack = 24;
        // The walk covers at most the last 24 commands and never reaches commands already
        // executed; with 30 recorded and none executed, it checks commands 29 down to 6.
        const size_t stop = m_commands.size() > m_executed + kLookBack ? m_commands.size() - kLookBack : m_executed;
        for (size_t c = m_commands.size(); c-- > stop;) {
            Command& cmd = m_commands[c];
            // A command under another matrix ends the search, so merging never crosses a change of
            // view.
            if (cmd.matrix != matrix) break;
            // A match takes the new vertices and boxes at the end of its lists. They draw after
            // its existing quads but before the commands in between, which the overlap checks have
            // already cleared.
            if (cmd.primitive == Primitive::Quads && cmd.texture == tex && cmd.blend == blend) {
                std::vector<Vertex>& list = m_vertexPool[cmd.slot];
                list.insert(list.end(), vertices, vertices + count);
                std::vector<Bounds>& pieces = m_boundsPool[cmd.slot];
                pieces.insert(pieces.end(), m_pieces.begin(), m_pieces.end());
                cmd.bounds.add(bounds);
                return;
            }
            // A non-matching command that overlaps these quads fixes the order, so they must
            // become a new command after it.
            if (overlaps(cmd, bounds)) break;
        }
    }
    // Pools are indexed by command position and keep their capacity from frame to frame; assign
    // reuses it.
    const size_t slot = m_commands.size();
    if (m_vertexPool.size() <= slot) {
        m_vertexPool.resize(slot + 1);
        m_boundsPool.resize(slot + 1);
    }
    m_vertexPool[slot].assign(vertices, vertices + count);
    m_boundsPool[slot].assign(m_pieces.begin(), m_pieces.end());
    m_commands.push_back(Command{primitive, tex, blend, matrix, bounds, slot});
    // Only a new command counts as a draw; quads merged into an existing one do not.
    ++renderStats().draws;
}

// The test has three levels: the command's union box, then each of its pieces against the
// submission's union, then that piece against each submitted quad. Only a piece-to-piece overlap
// counts, and boxes that merely touch at an edge fail the strict comparisons.
bool Renderer::overlaps(const Command& cmd, const Bounds& bounds) const {
    if (!cmd.bounds.overlaps(bounds)) return false;
    for (const Bounds& piece : m_boundsPool[cmd.slot])
        if (piece.overlaps(bounds)) {
            for (const Bounds& mine : m_pieces)
                if (piece.overlaps(mine)) return true;
        }
    return false;
}

void Renderer::drawQuads(const TexturePtr& texture, BlendFunc blend, const Vertex* vertices, size_t quadCount,
                         QuadStats stats) {
    RenderStats& s = renderStats();
    // Each quad counts two triangles, while its vertex count follows the QuadStats kind; 3 atlas
    // quads add 6 triangles and 18 vertices.
    s.triangles += static_cast<uint32_t>(2 * quadCount);
    s.vertices += static_cast<uint32_t>((stats == QuadStats::Sprite ? 4 : 6) * quadCount);
    // A quadCount of 0 gives a count of 0, which submit ignores.
    submit(Primitive::Quads, texture, blend, vertices, quadCount * 4);
}

void Renderer::drawStrip(const TexturePtr& texture, BlendFunc blend, const Vertex* vertices, size_t count) {
    // n vertices make n - 2 triangles, so 2 or fewer draw nothing and count nothing.
    if (count < 3) return;
    renderStats().triangles += static_cast<uint32_t>(count - 2);
    renderStats().vertices += static_cast<uint32_t>(count);
    submit(Primitive::Strip, texture, blend, vertices, count);
}

void Renderer::drawFan(const TexturePtr& texture, BlendFunc blend, const Vertex* vertices, size_t count) {
    // As with strips, n vertices make n - 2 triangles.
    if (count < 3) return;
    renderStats().triangles += static_cast<uint32_t>(count - 2);
    renderStats().vertices += static_cast<uint32_t>(count);
    submit(Primitive::Fan, texture, blend, vertices, count);
}

void Renderer::ensureIndices(size_t quadCount) {
    // The element buffer only grows, starting at 1024 quads and doubling; a need of 3000 quads
    // with none built yields 4096.
    if (quadCount <= m_indexQuads) return;
    size_t n = m_indexQuads ? m_indexQuads : 1024;
    while (n < quadCount) n *= 2;
    std::vector<uint32_t> indices(n * 6);
    for (size_t q = 0; q < n; ++q) {
        const uint32_t b = static_cast<uint32_t>(q * 4);
        uint32_t* i = &indices[q * 6];
        // Quad q uses vertices 4q..4q+3 in the order bottom-left, bottom-right, top-left,
        // top-right, split into triangles (b, b+1, b+2) and (b+2, b+1, b+3), both wound the same
        // way.
        i[0] = b; i[1] = b + 1; i[2] = b + 2; i[3] = b + 2; i[4] = b + 1; i[5] = b + 3;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(uint32_t), indices.data(), GL_STATIC_DRAW);
    m_indexQuads = n;
}

void Renderer::applyViewport() { glViewport(0, 0, m_pixelWidth, m_pixelHeight); }

// Concatenates the vertex lists of the commands from fromCommand on and records where each starts;
// m_firsts is indexed relative to fromCommand.
void Renderer::gatherVertices(size_t fromCommand) {
    m_vertices.clear();
    m_firsts.clear();
    for (size_t c = fromCommand; c < m_commands.size(); ++c) {
        const std::vector<Vertex>& list = m_vertexPool[m_commands[c].slot];
        m_firsts.push_back(static_cast<uint32_t>(m_vertices.size()));
        m_vertices.insert(m_vertices.end(), list.begin(), list.end());
    }
}

void Renderer::execute() {
    // Without a context, commands are only marked done, so flush and endFrame still run their
    // bookkeeping.
    if (!m_ready) {
        m_executed = m_commands.size();
        return;
    }
    // Runs in the frame's first execute even when there is nothing to draw. pushTarget flushes
    // before switching, so the framebuffer set by beginFrame is the one cleared.
    if (m_clearPending) {
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        applyViewport();
        glClearColor(m_clear[0], m_clear[1], m_clear[2], m_clear[3]);
        glClear(GL_COLOR_BUFFER_BIT);
        m_clearPending = false;
    }
    if (m_executed >= m_commands.size()) return;
    // Textures first: uploading binds textures, which must not disturb the draw loop below.
    for (size_t c = m_executed; c < m_commands.size(); ++c) m_commands[c].texture->glName();

    // All pending commands share one upload, and each draw points its attributes at its own first
    // vertex.
    gatherVertices(m_executed);
    glUseProgram(m_program);
    glUniform1i(m_locTexture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, m_vertices.size() * sizeof(Vertex), m_vertices.data(), GL_STREAM_DRAW);
    // Every quad draw indexes from 0, so the shared element buffer must cover the largest quad
    // command.
    size_t maxQuads = 0;
    for (size_t c = m_executed; c < m_commands.size(); ++c)
        if (m_commands[c].primitive == Primitive::Quads)
            maxQuads = std::max(maxQuads, m_vertexPool[m_commands[c].slot].size() / 4);
    ensureIndices(maxQuads);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glEnableVertexAttribArray(m_locPosition);
    glEnableVertexAttribArray(m_locTexCoord);
    glEnableVertexAttribArray(m_locColor);
    glEnable(GL_BLEND);

    // These values match no real matrix index or blend pair, so the first command sets both.
    uint32_t matrix = ~0u;
    BlendFunc blend{~0u, ~0u};
    for (size_t c = m_executed; c < m_commands.size(); ++c) {
        const Command& cmd = m_commands[c];
        const size_t count = m_vertexPool[cmd.slot].size();
        const unsigned name = cmd.texture->glName();
        // m_boundTexture persists across executes and frames, so code that binds textures
        // elsewhere must call forgetBoundTexture.
        if (name != m_boundTexture) {
            glBindTexture(GL_TEXTURE_2D, name);
            m_boundTexture = name;
        }
        if (!(cmd.blend == blend)) {
            blend = cmd.blend;
            glBlendFunc(blend.src, blend.dst);
        }
        if (cmd.matrix != matrix) {
            matrix = cmd.matrix;
            glUniformMatrix4fv(m_locMatrix, 1, GL_FALSE, m_matrices[matrix].m);
        }
        // Byte offset of the command's first vertex in the uploaded buffer. With a 20-byte Vertex,
        // a command starting at vertex 8 begins at byte 160, and its texture coordinates and
        // colour sit 8 and 16 bytes further on.
        const char* offset =
            reinterpret_cast<const char*>(static_cast<uintptr_t>(m_firsts[c - m_executed]) * sizeof(Vertex));
        glVertexAttribPointer(m_locPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset);
        glVertexAttribPointer(m_locTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset + 8);
        glVertexAttribPointer(m_locColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), offset + 16);
        switch (cmd.primitive) {
        case Primitive::Quads:
            // Six indices per quad; only drawQuads submits quads, and always in groups of 4
            // vertices.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count / 4 * 6), GL_UNSIGNED_INT, nullptr);
            break;
        case Primitive::Strip: glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(count)); break;
        case Primitive::Fan: glDrawArrays(GL_TRIANGLE_FAN, 0, static_cast<GLsizei>(count)); break;
        }
    }
    // Everything recorded so far is done, and later merges cannot reach back past this point.
    m_executed = m_commands.size();
}

void Renderer::flush() {
    // Part of the frame reaches GL before endFrame, so the frame can no longer be skipped as
    // identical.
    m_frameDirty = true;
    execute();
}

bool Renderer::endFrame() {
    // The signature names textures by serial and counts vertices per command, so this cheap
    // comparison runs before the byte comparison.
    std::vector<Signature> signature;
    signature.reserve(m_commands.size());
    for (const Command& c : m_commands)
        signature.push_back(Signature{c.primitive, c.texture->serial(), c.blend, c.matrix,
                                      static_cast<uint32_t>(m_vertexPool[c.slot].size())});
    // A frame can be skipped only with no forced redraw, nothing executed mid-frame, and equal
    // signatures and matrices; only then are the vertex bytes compared.
    bool same = !m_forceRedraw && !m_frameDirty && signature == m_lastCommands && m_matrices == m_lastMatrices;
    if (same) {
        gatherVertices(0);
        same = m_vertices.size() == m_lastVertices.size() &&
               (m_vertices.empty() ||
                std::memcmp(m_vertices.data(), m_lastVertices.data(), m_vertices.size() * sizeof(Vertex)) == 0);
    }
    // An identical frame drops its commands without clearing or drawing, and the caller need not
    // swap.
    if (same) {
        m_commands.clear();
        m_executed = 0;
        return false;
    }
    // When nothing ran mid-frame, execute gathers the whole frame into m_vertices. Otherwise it
    // gathers only the tail, and with no context it gathers nothing, so the full list is rebuilt
    // for the next comparison.
    const bool wholeFrame = m_executed == 0;
    execute();
    if (!wholeFrame || !m_ready) gatherVertices(0);
    m_lastCommands = std::move(signature);
    m_lastMatrices = m_matrices;
    // Swapping keeps both buffers' capacity for the next frame.
    m_lastVertices.swap(m_vertices);
    m_forceRedraw = false;
    m_commands.clear();
    m_executed = 0;
    // Without a context nothing was drawn, so there is nothing to present.
    return m_ready;
}

void Renderer::pushTarget(unsigned framebuffer, int pixelWidth, int pixelHeight, float width, float height,
                          bool clear) {
    // Pending commands are drawn into the current target before it changes.
    flush();
    m_targets.push_back(Target{m_framebuffer, m_pixelWidth, m_pixelHeight, m_width, m_height, m_currentMatrix});
    m_framebuffer = framebuffer;
    m_pixelWidth = pixelWidth;
    m_pixelHeight = pixelHeight;
    m_width = width;
    m_height = height;
    if (m_ready) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        applyViewport();
        if (clear) {
            glClearColor(0, 0, 0, 0);
            glClear(GL_COLOR_BUFFER_BIT);
        }
    }
    // The view switches to the new target's points; popTarget restores the saved matrix.
    setViewProjection(projection2D());
}

void Renderer::popTarget() {
    // Popping an empty stack does nothing.
    if (m_targets.empty()) return;
    flush();
    const Target t = m_targets.back();
    m_targets.pop_back();
    m_framebuffer = t.framebuffer;
    m_pixelWidth = t.pixelWidth;
    m_pixelHeight = t.pixelHeight;
    m_width = t.width;
    m_height = t.height;
    if (m_ready) {
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        applyViewport();
    }
    setViewProjection(t.matrix);
}

std::vector<uint8_t> Renderer::readPixels(int x, int y, int width, int height) {
    // Negative sizes count as 0 and give an empty result without touching GL.
    std::vector<uint8_t> pixels(static_cast<size_t>(width > 0 ? width : 0) * (height > 0 ? height : 0) * 4);
    if (!m_ready || pixels.empty()) return pixels;
    // Pending commands run first so the read sees them.
    execute();
    // Rows are packed tightly, width * 4 bytes each, matching the buffer size for any width.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

}  // namespace cocos2d::render
