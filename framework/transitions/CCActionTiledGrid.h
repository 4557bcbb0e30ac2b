#pragma once
// Actions that drive a tiled grid: switching tiles off in random order, shrinking them in a wave, and sliding
// alternate rows or columns apart. Each acts on the grid in a CCGridHolder, which whoever draws the node reads.

#include <vector>

#include "framework/actions/CCActionInstant.h"
#include "framework/actions/CCActionInterval.h"
#include "framework/transitions/CCGrid.h"

namespace cocos2d {

class CCGridAction : public CCActionInterval {
public:
    ~CCGridAction() override;
    bool initWithSize(CCGridHolder* holder, const ccGridSize& gridSize, float duration);
    // Makes the holder's grid (or keeps an active one of the same size) when the action starts.
    void startWithTarget(CCNode* target) override;
    CCActionInterval* reverse() override;
    const ccGridSize& getGridSize() const { return m_sGridSize; }

protected:
    CCTiledGrid3D* grid() const;
    ccQuad3 tile(const ccGridSize& pos) const;
    ccQuad3 originalTile(const ccGridSize& pos) const;
    void setTile(const ccGridSize& pos, const ccQuad3& coords);

    CCGridHolder* m_pHolder = nullptr;
    ccGridSize m_sGridSize{0, 0};
};

class CCTurnOffTiles : public CCGridAction {
public:
    static CCTurnOffTiles* create(CCGridHolder* holder, const ccGridSize& gridSize, float duration,
                                  unsigned int seed = 0);
    void startWithTarget(CCNode* target) override;
    void update(float time) override;

private:
    unsigned int m_nSeed = 0;
    std::vector<unsigned int> m_order;
};

// Tiles shrink to nothing in a wave; testFunc gives a tile's remaining size (0 gone, 1 whole) at a time.
class CCFadeOutTRTiles : public CCGridAction {
public:
    static CCFadeOutTRTiles* create(CCGridHolder* holder, const ccGridSize& gridSize, float duration);
    void update(float time) override;
    virtual float testFunc(const ccGridSize& pos, float time) const;

protected:
    virtual void transformTile(const ccGridSize& pos, float distance);
};

class CCFadeOutBLTiles : public CCFadeOutTRTiles {
public:
    static CCFadeOutBLTiles* create(CCGridHolder* holder, const ccGridSize& gridSize, float duration);
    float testFunc(const ccGridSize& pos, float time) const override;
};

class CCFadeOutUpTiles : public CCFadeOutTRTiles {
public:
    static CCFadeOutUpTiles* create(CCGridHolder* holder, const ccGridSize& gridSize, float duration);
    float testFunc(const ccGridSize& pos, float time) const override;

protected:
    void transformTile(const ccGridSize& pos, float distance) override;
};

class CCFadeOutDownTiles : public CCFadeOutUpTiles {
public:
    static CCFadeOutDownTiles* create(CCGridHolder* holder, const ccGridSize& gridSize, float duration);
    float testFunc(const ccGridSize& pos, float time) const override;
};

// Alternate rows slide left and right out of the window.
class CCSplitRows : public CCGridAction {
public:
    static CCSplitRows* create(CCGridHolder* holder, float duration, unsigned int rows);
    void update(float time) override;
};

// Alternate columns slide up and down out of the window.
class CCSplitCols : public CCGridAction {
public:
    static CCSplitCols* create(CCGridHolder* holder, float duration, unsigned int cols);
    void update(float time) override;
};

// Ends the grid effect: the node draws plainly again.
class CCStopGrid : public CCActionInstant {
public:
    ~CCStopGrid() override;
    static CCStopGrid* create(CCGridHolder* holder);
    void update(float time) override;

private:
    CCGridHolder* m_pHolder = nullptr;
};

}  // namespace cocos2d
