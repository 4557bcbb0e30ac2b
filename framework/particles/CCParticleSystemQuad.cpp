/*
 * Makes particle systems from a property-list file, an already read dictionary or a particle
 * count, and draws each live particle as a rotated, tinted, textured square. draw() refills the
 * reused m_vertices through buildQuads every frame. It then hands them to the renderer in one
 * call, with the system's blend function. buildQuads also serves callers that want the same
 * vertices without drawing.
 */
#include "framework/particles/CCParticleSystemQuad.h"

#include <algorithm>
#include <cmath>

#include "framework/base/CCDictionary.h"
#include "framework/platform/CCFileUtils.h"
#include "framework/support/plist_reader.h"
#include "framework/textures/CCTexture2D.h"

namespace cocos2d {

namespace {

// Clamps to 0..1 before scaling, so out-of-range colours saturate: 0.5 gives lround(127.5) = 128,
// and -0.2 gives 0.
uint8_t toByte(float v) { return (uint8_t)std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f); }

}  // namespace

CCParticleSystemQuad* CCParticleSystemQuad::create(const char* plistFile)
{
    if (!plistFile) return nullptr;
    const std::string path = CCFileUtils::sharedFileUtils()->fullPathForFilename(plistFile);
    CCDictionary* dict = plistDictionaryFromFile(path.c_str());
    if (!dict) return nullptr;
    CCParticleSystemQuad* system = createWithDictionary(dict);
    // Released whether or not a system could be made from it.
    dict->release();
    return system;
}

CCParticleSystemQuad* CCParticleSystemQuad::createWithDictionary(CCDictionary* dictionary)
{
    if (!dictionary) return nullptr;
    CCParticleSystemQuad* system = new CCParticleSystemQuad();
    // A failed system is deleted outright, since it has not yet been autoreleased.
    if (!system->initWithDictionary(dictionary, "")) {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

CCParticleSystemQuad* CCParticleSystemQuad::createWithTotalParticles(unsigned int numberOfParticles)
{
    CCParticleSystemQuad* system = new CCParticleSystemQuad();
    if (!system->initWithTotalParticles(numberOfParticles)) {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

void CCParticleSystemQuad::buildQuads(std::vector<render::Vertex>& out)
{
    out.clear();
    if (m_uParticleCount == 0) return;
    out.reserve(m_uParticleCount * 4);
    const CCPoint current = currentEmitterPosition();
    const CCAffineTransform& mv = getModelViewTransform();
    // When the GPU texture is stored upside down, the top and bottom V coordinates swap so the
    // image still shows upright.
    const bool flipped = m_pTexture && m_pTexture->gpuTexture() && m_pTexture->gpuTexture()->isFlippedY();
    const float vTop = flipped ? 1.0f : 0.0f, vBottom = flipped ? 0.0f : 1.0f;

    for (unsigned int i = 0; i < m_uParticleCount; ++i) {
        const tCCParticle& p = m_particles[i];
        const CCPoint pos = drawPositionOf(p, current);
        const float half = p.size * 0.5f;
        float r = p.color.r, g = p.color.g, b = p.color.b;
        const float a = std::clamp(p.color.a, 0.0f, 1.0f);
        // Premultiplies colour by alpha: r = 1 with a = 0.5 becomes byte 128.
        if (m_bOpacityModifyRGB) {
            r *= a;
            g *= a;
            b *= a;
        }
        const uint8_t cr = toByte(r), cg = toByte(g), cb = toByte(b), ca = toByte(a);

        // Corners around the particle, turned clockwise by its rotation, in node space.
        const float rad = -CC_DEGREES_TO_RADIANS(p.rotation);
        // With the negated angle at 90 degrees, cs = 0 and sn = -1, so the bottom-right offset (h,
        // -h) lands at (-h, -h).
        const float cs = std::cos(rad), sn = std::sin(rad);
        auto corner = [&](float dx, float dy, float u, float v) {
            const CCPoint local(pos.x + dx * cs - dy * sn, pos.y + dx * sn + dy * cs);
            const CCPoint world = CCPointApplyAffineTransform(local, mv);
            out.push_back(render::Vertex{world.x, world.y, u, v, cr, cg, cb, ca});
        };
        // U runs from 0 on the left to 1 on the right; V follows the orientation chosen above.
        corner(-half, -half, 0, vBottom);
        corner(half, -half, 1, vBottom);
        corner(-half, half, 0, vTop);
        corner(half, half, 1, vTop);
    }
}

void CCParticleSystemQuad::draw()
{
    // With nothing to draw, m_vertices keeps the last frame's contents.
    if (!m_pTexture || m_uParticleCount == 0) return;
    buildQuads(m_vertices);
    render::Renderer::instance().drawQuads(m_pTexture->gpuTexture(), render::BlendFunc{m_tBlendFunc.src, m_tBlendFunc.dst},
                                           m_vertices.data(), m_uParticleCount, render::QuadStats::Atlas);
}

}  // namespace cocos2d
