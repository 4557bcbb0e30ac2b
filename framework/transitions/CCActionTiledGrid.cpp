/*
 * Tile actions drive the CCTiledGrid3D held in a retained CCGridHolder. When an action starts, it
 * makes sure the holder has an active grid of the action's size. A matching active grid is kept,
 * so chained actions carry on with the same tiles. Each update(time), with time running 0 to 1,
 * rewrites every tile's current quad from its original quad through the protected helpers. These
 * helpers do nothing when the holder's grid is not tiled. CCStopGrid ends the effect by
 * deactivating the grid.
 */
#include "framework/transitions/CCActionTiledGrid.h"

#include <cmath>
#include <random>

#include "framework/director/CCDirector.h"

namespace cocos2d {

namespace {

// Initialises the action with the holder, grid size and duration, then hands it back autoreleased.
template <class T>
T* finish(T* action, CCGridHolder* holder, const ccGridSize& size, float duration)
{
    action->initWithSize(holder, size, duration);
    action->autorelease();
    return action;
}

}  // namespace

// --- CCGridAction ---

CCGridAction::~CCGridAction() { CC_SAFE_RELEASE(m_pHolder); }

bool CCGridAction::initWithSize(CCGridHolder* holder, const ccGridSize& gridSize, float duration)
{
    if (!initWithDuration(duration)) return false;
    // The new holder is retained before the old one is released. With an equal holder, both steps
    // are skipped, so its count stays the same.
    if (holder != m_pHolder) {
        CC_SAFE_RETAIN(holder);
        CC_SAFE_RELEASE(m_pHolder);
        m_pHolder = holder;
    }
    m_sGridSize = gridSize;
    return true;
}

void CCGridAction::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    if (!m_pHolder) return;
    CCGridBase* current = m_pHolder->getGrid();
    // An active grid of the same size is reused, with its tiles as the last action left them.
    if (current && current->isActive() && current->getGridSize() == m_sGridSize) return;
    // The grid always spans the window. If the size is unusable, create returns null, and
    // setGrid(null) then clears the holder.
    CCTiledGrid3D* fresh = CCTiledGrid3D::create(m_sGridSize, CCDirector::sharedDirector()->getWinSize());
    if (fresh) fresh->setActive(true);
    m_pHolder->setGrid(fresh);
}

// Plays this same action with time running backwards.
CCActionInterval* CCGridAction::reverse() { return CCReverseTime::create(this); }

CCTiledGrid3D* CCGridAction::grid() const
{
    // Null when the holder's grid is not a CCTiledGrid3D. The helpers below then return an empty
    // quad or write nothing.
    return m_pHolder ? dynamic_cast<CCTiledGrid3D*>(m_pHolder->getGrid()) : nullptr;
}

ccQuad3 CCGridAction::tile(const ccGridSize& pos) const
{
    CCTiledGrid3D* g = grid();
    return g ? g->tile(pos) : ccQuad3{};
}

ccQuad3 CCGridAction::originalTile(const ccGridSize& pos) const
{
    CCTiledGrid3D* g = grid();
    return g ? g->originalTile(pos) : ccQuad3{};
}

void CCGridAction::setTile(const ccGridSize& pos, const ccQuad3& coords)
{
    if (CCTiledGrid3D* g = grid()) g->setTile(pos, coords);
}

// --- CCTurnOffTiles ---

CCTurnOffTiles* CCTurnOffTiles::create(CCGridHolder* holder, const ccGridSize& gridSize, float duration,
                                       unsigned int seed)
{
    CCTurnOffTiles* action = finish(new CCTurnOffTiles(), holder, gridSize, duration);
    action->m_nSeed = seed;
    return action;
}

void CCTurnOffTiles::startWithTarget(CCNode* target)
{
    CCGridAction::startWithTarget(target);
    // The count is zero when either grid dimension is not positive. Then there is nothing to
    // shuffle or update.
    const unsigned int count = (unsigned int)(m_sGridSize.x > 0 && m_sGridSize.y > 0 ? m_sGridSize.x * m_sGridSize.y : 0);
    m_order.resize(count);
    for (unsigned int i = 0; i < count; ++i) m_order[i] = i;
    // Seed 0 draws a fresh seed each run. Any other seed repeats the same order.
    std::mt19937 random(m_nSeed ? m_nSeed : std::random_device{}());
    // A backward shuffle: position i-1 swaps with a random position in [0, i).
    for (unsigned int i = count; i > 1; --i) std::swap(m_order[i - 1], m_order[random() % i]);
}

void CCTurnOffTiles::update(float time)
{
    const unsigned int count = (unsigned int)m_order.size();
    // The number of tiles switched off so far. Example: 12 tiles at time 0.5 gives 6.
    const unsigned int off = (unsigned int)std::lround(std::floor(time * (float)count));
    for (unsigned int i = 0; i < count; ++i) {
        const unsigned int t = m_order[i];
        // Splits a flat index into (x, y) the same way the grid indexes tiles. Example: with 3
        // rows, index 7 is (2, 1).
        const ccGridSize pos{(int)(t / m_sGridSize.y), (int)(t % m_sGridSize.y)};
        // Tiles not yet off are restored every frame, so running in reverse brings them back.
        setTile(pos, i < off ? ccQuad3{} : originalTile(pos));
    }
}

// --- fading tiles ---

CCFadeOutTRTiles* CCFadeOutTRTiles::create(CCGridHolder* holder, const ccGridSize& gridSize, float duration)
{
    return finish(new CCFadeOutTRTiles(), holder, gridSize, duration);
}

float CCFadeOutTRTiles::testFunc(const ccGridSize& pos, float time) const
{
    const float nx = (float)m_sGridSize.x * time, ny = (float)m_sGridSize.y * time;
    if (nx + ny == 0.0f) return 1.0f;
    // Tiles with small x + y fall below 1 first, so the wave runs from the bottom left. Example:
    // 4x4 grid at time 0.5, so nx + ny = 4. Tile (1,1) gives 0.5^6 ≈ 0.016, while (3,3) gives
    // 1.5^6 ≈ 11.4 and stays whole.
    return std::pow(((float)pos.x + (float)pos.y) / (nx + ny), 6.0f);
}

void CCFadeOutTRTiles::transformTile(const ccGridSize& pos, float distance)
{
    ccQuad3 c = originalTile(pos);
    CCTiledGrid3D* g = grid();
    if (!g) return;
    const CCPoint step = g->getStep();
    // Each edge moves in by half a step times (1 - distance). Example: step 40, distance 0.5 gives
    // dx = 10, so a 40-point tile becomes 20 wide.
    const float dx = step.x / 2 * (1.0f - distance), dy = step.y / 2 * (1.0f - distance);
    c.bl.x += dx;
    c.bl.y += dy;
    c.br.x -= dx;
    c.br.y += dy;
    c.tr.x -= dx;
    c.tr.y -= dy;
    c.tl.x += dx;
    c.tl.y -= dy;
    setTile(pos, c);
}

void CCFadeOutTRTiles::update(float time)
{
    for (int i = 0; i < m_sGridSize.x; ++i)
        for (int j = 0; j < m_sGridSize.y; ++j) {
            const ccGridSize pos{i, j};
            const float distance = testFunc(pos, time);
            // Exactly 0 collapses the tile, below 1 shrinks it, and 1 or more restores its
            // original quad.
            if (distance == 0) setTile(pos, ccQuad3{});
            else if (distance < 1) transformTile(pos, distance);
            else setTile(pos, originalTile(pos));
        }
}

CCFadeOutBLTiles* CCFadeOutBLTiles::create(CCGridHolder* holder, const ccGridSize& gridSize, float duration)
{
    return finish(new CCFadeOutBLTiles(), holder, gridSize, duration);
}

float CCFadeOutBLTiles::testFunc(const ccGridSize& pos, float time) const
{
    const float nx = (float)m_sGridSize.x * (1.0f - time), ny = (float)m_sGridSize.y * (1.0f - time);
    // The origin tile always stays whole. This also avoids dividing by zero.
    if (pos.x + pos.y == 0) return 1.0f;
    // Tiles far from the origin fall below 1 first. At time 1, nx + ny is 0, so every other tile
    // collapses.
    return std::pow((nx + ny) / (float)(pos.x + pos.y), 6.0f);
}

CCFadeOutUpTiles* CCFadeOutUpTiles::create(CCGridHolder* holder, const ccGridSize& gridSize, float duration)
{
    return finish(new CCFadeOutUpTiles(), holder, gridSize, duration);
}

float CCFadeOutUpTiles::testFunc(const ccGridSize& pos, float time) const
{
    const float n = (float)m_sGridSize.y * time;
    // At time 0, n is 0, and every tile stays whole.
    if (n == 0.0f) return 1.0f;
    // Rows rise in order. Row 0 gives 0 as soon as time is positive.
    return std::pow((float)pos.y / n, 6.0f);
}

void CCFadeOutUpTiles::transformTile(const ccGridSize& pos, float distance)
{
    ccQuad3 c = originalTile(pos);
    CCTiledGrid3D* g = grid();
    if (!g) return;
    // Only the height shrinks. The tile keeps its full width.
    const float dy = g->getStep().y / 2 * (1.0f - distance);
    c.bl.y += dy;
    c.br.y += dy;
    c.tr.y -= dy;
    c.tl.y -= dy;
    setTile(pos, c);
}

CCFadeOutDownTiles* CCFadeOutDownTiles::create(CCGridHolder* holder, const ccGridSize& gridSize, float duration)
{
    return finish(new CCFadeOutDownTiles(), holder, gridSize, duration);
}

float CCFadeOutDownTiles::testFunc(const ccGridSize& pos, float time) const
{
    const float n = (float)m_sGridSize.y * (1.0f - time);
    // Row 0 always stays whole. Higher rows go first as n shrinks.
    if (pos.y == 0) return 1.0f;
    return std::pow(n / (float)pos.y, 6.0f);
}

// --- splits ---

CCSplitRows* CCSplitRows::create(CCGridHolder* holder, float duration, unsigned int rows)
{
    // One column, with one tile per row.
    return finish(new CCSplitRows(), holder, ccg(1, (int)rows), duration);
}

void CCSplitRows::update(float time)
{
    const float width = CCDirector::sharedDirector()->getWinSize().width;
    for (int j = 0; j < m_sGridSize.y; ++j) {
        ccQuad3 c = originalTile(ccg(0, j));
        // Even rows move left and odd rows move right. At time 1 the shift is a whole window
        // width. Example: width 480 at time 0.25 gives 120.
        const float dx = (j % 2 == 0 ? -1.0f : 1.0f) * width * time;
        c.bl.x += dx;
        c.br.x += dx;
        c.tl.x += dx;
        c.tr.x += dx;
        setTile(ccg(0, j), c);
    }
}

CCSplitCols* CCSplitCols::create(CCGridHolder* holder, float duration, unsigned int cols)
{
    return finish(new CCSplitCols(), holder, ccg((int)cols, 1), duration);
}

void CCSplitCols::update(float time)
{
    const float height = CCDirector::sharedDirector()->getWinSize().height;
    for (int i = 0; i < m_sGridSize.x; ++i) {
        ccQuad3 c = originalTile(ccg(i, 0));
        // Even columns move down and odd columns move up, by up to the window height.
        const float dy = (i % 2 == 0 ? -1.0f : 1.0f) * height * time;
        c.bl.y += dy;
        c.br.y += dy;
        c.tl.y += dy;
        c.tr.y += dy;
        setTile(ccg(i, 0), c);
    }
}

// --- CCStopGrid ---

CCStopGrid::~CCStopGrid() { CC_SAFE_RELEASE(m_pHolder); }

CCStopGrid* CCStopGrid::create(CCGridHolder* holder)
{
    CCStopGrid* action = new CCStopGrid();
    action->m_pHolder = holder;
    // The holder is retained here and released in the destructor.
    CC_SAFE_RETAIN(holder);
    action->autorelease();
    return action;
}

void CCStopGrid::update(float time)
{
    CC_UNUSED_PARAM(time);
    // Only deactivates the grid; the holder keeps it. A later grid action then makes a new grid,
    // because its reuse check needs an active one.
    if (m_pHolder && m_pHolder->getGrid()) m_pHolder->getGrid()->setActive(false);
}

}  // namespace cocos2d
