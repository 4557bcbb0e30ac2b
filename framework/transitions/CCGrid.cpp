/*
 * A grid holds its size in tiles, its size in points and the step of one tile. beforeDraw and
 * afterDraw bracket the node's drawing. The first captures into a render target made on first use.
 * The second shows the capture through blit. CCTiledGrid3D keeps original and current quads in
 * matching order, indexed x * rows + y. CCGridHolder retains whichever grid the actions and the
 * drawing code share.
 */
#include "framework/transitions/CCGrid.h"

#include "framework/render/RenderTarget.h"
#include "framework/render/Renderer.h"

namespace cocos2d {

// --- CCGridBase ---

CCGridBase::CCGridBase() : m_sGridSize{0, 0}, m_bActive(false), m_bCapturing(false) {}

CCGridBase::~CCGridBase() = default;

bool CCGridBase::initWithSize(const ccGridSize& gridSize, const CCSize& size)
{
    // Refuses empty grids and sizes that are not positive. The negated tests also refuse NaN.
    // Example: 480x320 with a 4x2 grid gives a 120x160 step.
    if (gridSize.x < 1 || gridSize.y < 1 || !(size.width > 0) || !(size.height > 0)) return false;
    m_sGridSize = gridSize;
    m_obSize = size;
    m_obStep = CCPoint(size.width / (float)gridSize.x, size.height / (float)gridSize.y);
    return true;
}

void CCGridBase::beforeDraw()
{
    // Cleared first, so afterDraw blits only when this frame's capture really began.
    m_bCapturing = false;
    if (!render::Renderer::instance().isReady()) return;
    // Made once at the grid's size and reused every frame.
    if (!m_target) m_target = std::make_unique<render::RenderTarget>(m_obSize.width, m_obSize.height);
    if (!m_target->isValid()) return;
    m_target->begin(true);
    m_bCapturing = true;
}

void CCGridBase::afterDraw()
{
    if (!m_bCapturing) return;
    m_bCapturing = false;
    m_target->end();
    blit();
}

// --- CCTiledGrid3D ---

CCTiledGrid3D* CCTiledGrid3D::create(const ccGridSize& gridSize, const CCSize& size)
{
    CCTiledGrid3D* grid = new CCTiledGrid3D();
    // A failed init deletes the object instead of autoreleasing it.
    if (!grid->initWithSize(gridSize, size)) {
        delete grid;
        return nullptr;
    }
    grid->autorelease();
    return grid;
}

bool CCTiledGrid3D::initWithSize(const ccGridSize& gridSize, const CCSize& size)
{
    if (!CCGridBase::initWithSize(gridSize, size)) return false;
    m_originalTiles.clear();
    m_originalTiles.reserve((size_t)gridSize.x * gridSize.y);
    // Built column by column, matching index(). Example: step 120x160 puts tile (1,0) at x
    // 120..240, y 0..160.
    for (int x = 0; x < gridSize.x; ++x)
        for (int y = 0; y < gridSize.y; ++y) {
            const float x1 = x * m_obStep.x, x2 = x1 + m_obStep.x, y1 = y * m_obStep.y, y2 = y1 + m_obStep.y;
            m_originalTiles.push_back(ccQuad3{{x1, y1, 0}, {x2, y1, 0}, {x1, y2, 0}, {x2, y2, 0}});
        }
    // Current tiles start as copies of the originals.
    m_tiles = m_originalTiles;
    return true;
}

bool CCTiledGrid3D::valid(const ccGridSize& pos) const
{
    // Out-of-range positions read an empty quad and ignore writes.
    return pos.x >= 0 && pos.y >= 0 && pos.x < m_sGridSize.x && pos.y < m_sGridSize.y;
}

ccQuad3 CCTiledGrid3D::tile(const ccGridSize& pos) const { return valid(pos) ? m_tiles[index(pos)] : ccQuad3{}; }

ccQuad3 CCTiledGrid3D::originalTile(const ccGridSize& pos) const
{
    return valid(pos) ? m_originalTiles[index(pos)] : ccQuad3{};
}

void CCTiledGrid3D::setTile(const ccGridSize& pos, const ccQuad3& coords)
{
    if (valid(pos)) m_tiles[index(pos)] = coords;
}

void CCTiledGrid3D::blit()
{
    std::vector<render::Vertex> vertices;
    vertices.reserve(m_tiles.size() * 4);
    const float w = m_obSize.width, h = m_obSize.height;
    const uint8_t o = m_cOpacity;  // premultiplied: colour and alpha scale together
    // The captured picture's first row is its bottom one, so texture v grows with y.
    auto vertex = [&](const ccVertex3F& at, const ccVertex3F& from) {
        vertices.push_back(render::Vertex{at.x, at.y, from.x / w, from.y / h, o, o, o, o});
    };
    for (size_t i = 0; i < m_tiles.size(); ++i) {
        const ccQuad3& t = m_tiles[i];
        const ccQuad3& o = m_originalTiles[i];
        vertex(t.bl, o.bl);
        vertex(t.br, o.br);
        vertex(t.tl, o.tl);
        vertex(t.tr, o.tr);
    }
    // Four vertices per tile in bl, br, tl, tr order. A collapsed tile still takes its slot.
    render::Renderer::instance().drawQuads(m_target->texture(), render::kBlendPremultiplied, vertices.data(),
                                           m_tiles.size(), render::QuadStats::Atlas);
}

// --- CCGridHolder ---

CCGridHolder::~CCGridHolder() { CC_SAFE_RELEASE(m_pGrid); }

CCGridHolder* CCGridHolder::create()
{
    CCGridHolder* holder = new CCGridHolder();
    holder->autorelease();
    return holder;
}

void CCGridHolder::setGrid(CCGridBase* grid)
{
    // Setting the same grid does nothing. Otherwise the new one is retained before the old is
    // released, and null just clears it.
    if (grid == m_pGrid) return;
    CC_SAFE_RETAIN(grid);
    CC_SAFE_RELEASE(m_pGrid);
    m_pGrid = grid;
}

}  // namespace cocos2d
