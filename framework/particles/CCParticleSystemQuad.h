#pragma once
// A particle system drawn as one textured quad per particle, all in one batch of the renderer: n particles
// count 2n triangles and 6n vertices.

#include <vector>

#include "framework/particles/CCParticleSystem.h"
#include "framework/render/Renderer.h"

namespace cocos2d {

class CCParticleSystemQuad : public CCParticleSystem {
public:
    // Read from a property-list file (resolved through the file utilities); null when it cannot be made.
    static CCParticleSystemQuad* create(const char* plistFile);
    // From an already read description, which stays the caller's; null when it cannot be made.
    static CCParticleSystemQuad* createWithDictionary(CCDictionary* dictionary);
    static CCParticleSystemQuad* createWithTotalParticles(unsigned int numberOfParticles);

    void draw() override;

    // The quads draw() would submit now, in world coordinates (bottom-left, bottom-right, top-left, top-right).
    void buildQuads(std::vector<render::Vertex>& out);

private:
    std::vector<render::Vertex> m_vertices;
};

}  // namespace cocos2d
