#pragma once
// Grid effects: a node is drawn into an offscreen target (the size of the window) and the picture is shown as
// a grid of tiles that the tile actions move, shrink or switch off. Without a GL context (headless runs) there
// is nothing to capture and the node draws as usual.

#include <memory>
#include <vector>

#include "framework/base/CCGeometry.h"
#include "framework/base/CCObject.h"
#include "framework/base/ccTypes.h"

namespace cocos2d {

namespace render {
class RenderTarget;
}

struct ccGridSize {
    int x;
    int y;
    bool operator==(const ccGridSize&) const = default;
};
inline constexpr ccGridSize ccg(int x, int y) { return ccGridSize{x, y}; }

// One tile: bottom-left, bottom-right, top-left, top-right corners.
struct ccQuad3 {
    ccVertex3F bl;
    ccVertex3F br;
    ccVertex3F tl;
    ccVertex3F tr;
};

class CCGridBase : public CCObject {
public:
    CCGridBase();
    ~CCGridBase() override;

    bool initWithSize(const ccGridSize& gridSize, const CCSize& size);
    const ccGridSize& getGridSize() const { return m_sGridSize; }
    // One tile's width and height in points.
    const CCPoint& getStep() const { return m_obStep; }
    bool isActive() const { return m_bActive; }
    void setActive(bool active) { m_bActive = active; }

    // Around the drawing of the node: capture it, then show the captured picture through the grid.
    void beforeDraw();
    void afterDraw();

protected:
    virtual void blit() = 0;

    ccGridSize m_sGridSize;
    CCSize m_obSize;
    CCPoint m_obStep;
    bool m_bActive;
    bool m_bCapturing;
    std::unique_ptr<render::RenderTarget> m_target;
};

// A grid of separate tiles (each tile can move on its own).
class CCTiledGrid3D : public CCGridBase {
public:
    static CCTiledGrid3D* create(const ccGridSize& gridSize, const CCSize& size);
    bool initWithSize(const ccGridSize& gridSize, const CCSize& size);

    ccQuad3 tile(const ccGridSize& pos) const;
    ccQuad3 originalTile(const ccGridSize& pos) const;
    void setTile(const ccGridSize& pos, const ccQuad3& coords);
    unsigned int tileCount() const { return (unsigned int)m_tiles.size(); }
    // The whole picture's opacity (the cross-fade fades its outgoing scene through a one-tile grid).
    void setOpacity(GLubyte opacity) { m_cOpacity = opacity; }
    GLubyte getOpacity() const { return m_cOpacity; }

protected:
    void blit() override;
    bool valid(const ccGridSize& pos) const;
    size_t index(const ccGridSize& pos) const { return (size_t)pos.x * m_sGridSize.y + pos.y; }

    std::vector<ccQuad3> m_tiles;
    std::vector<ccQuad3> m_originalTiles;
    GLubyte m_cOpacity = 255;
};

// Where a grid lives while actions drive it: shared by the actions and whoever draws the node.
class CCGridHolder : public CCObject {
public:
    ~CCGridHolder() override;
    static CCGridHolder* create();
    CCGridBase* getGrid() const { return m_pGrid; }
    void setGrid(CCGridBase* grid);
    // The grid when it is active, else null.
    CCGridBase* activeGrid() const { return m_pGrid && m_pGrid->isActive() ? m_pGrid : nullptr; }

private:
    CCGridBase* m_pGrid = nullptr;
};

}  // namespace cocos2d
