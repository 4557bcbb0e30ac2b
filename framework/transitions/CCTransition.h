#pragma once
// Scene transitions: a transition is a scene handed to replaceScene (or pushScene) that shows the outgoing and
// the incoming scene together for a while, then replaces itself with the incoming scene.
//
// The incoming scene enters when the transition starts; the outgoing one leaves (onExit, and cleanup when the
// director asked for it) when it ends. Both keep updating meanwhile, and touch dispatch is off.

#include "framework/base/ccTypes.h"
#include "framework/nodes/CCScene.h"
#include "framework/transitions/CCGrid.h"

namespace cocos2d {

class CCActionInterval;
class CCCamera;
class CCGridHolder;

// The flips' third argument.
enum tOrientation {
    kOrientationLeftOver = 0,
    kOrientationRightOver = 1,
    kOrientationUpOver = 0,
    kOrientationDownOver = 1,
};

class CCTransitionScene : public CCScene {
public:
    CCTransitionScene();
    ~CCTransitionScene() override;

    static CCTransitionScene* create(float duration, CCScene* scene);
    // A duration that is negative or not finite counts as 0 (an immediate change), so a bad value can never
    // leave input blocked for ever.
    virtual bool initWithDuration(float duration, CCScene* scene);

    bool isTransitionScene() const override { return true; }
    void draw() override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;

    // The effect is over: put both scenes back to rest and hand over to the incoming scene next frame.
    void finish();
    void hideOutShowIn();

    CCScene* getInScene() const { return m_pInScene; }
    CCScene* getOutScene() const { return m_pOutScene; }
    float getDuration() const { return m_fDuration; }
    bool isInSceneOnTop() const { return m_bIsInSceneOnTop; }

protected:
    virtual void sceneOrder() { m_bIsInSceneOnTop = true; }
    void setNewScene(float dt);
    // Draws one of the two scenes with its camera and grid, when they are in use.
    void drawScene(CCScene* scene);
    CCCamera* cameraOf(CCScene* scene) const;
    CCGridHolder* gridOf(CCScene* scene) const;

    CCScene* m_pInScene;
    CCScene* m_pOutScene;
    float m_fDuration;
    bool m_bIsInSceneOnTop;
    bool m_bIsSendCleanupToScene;
    bool m_bHandedOver;
    CCCamera* m_pInCamera;
    CCCamera* m_pOutCamera;
    CCGridHolder* m_pInGrid;
    CCGridHolder* m_pOutGrid;
    // A grid over the whole transition (both scenes), for the split transitions.
    CCGridHolder* m_pOwnGrid;
};

class CCTransitionSceneOriented : public CCTransitionScene {
public:
    static CCTransitionSceneOriented* create(float duration, CCScene* scene, tOrientation orientation);
    // Orientations other than 0 and 1 count as 1.
    virtual bool initWithDuration(float duration, CCScene* scene, tOrientation orientation);
    using CCTransitionScene::initWithDuration;

protected:
    tOrientation m_eOrientation = kOrientationLeftOver;
};

#define CC_DECLARE_TRANSITION(NAME, BASE, EXTRA)                \
    class NAME : public BASE {                                  \
    public:                                                     \
        static NAME* create(float duration, CCScene* scene);    \
        void onEnter() override;                                \
        EXTRA                                                   \
    };

#define CC_DECLARE_ORIENTED(NAME)                                                               \
    class NAME : public CCTransitionSceneOriented {                                             \
    public:                                                                                     \
        static NAME* create(float duration, CCScene* scene, tOrientation orientation);          \
        static NAME* create(float duration, CCScene* scene);                                    \
        void onEnter() override;                                                                \
    };

// The outgoing scene spins and shrinks away, then the incoming one spins and grows in.
CC_DECLARE_TRANSITION(CCTransitionRotoZoom, CCTransitionScene, )
// The outgoing scene shrinks and jumps out, the incoming one jumps in and grows.
CC_DECLARE_TRANSITION(CCTransitionJumpZoom, CCTransitionScene, )

// The incoming scene moves in from one side over the outgoing one.
class CCTransitionMoveInL : public CCTransitionScene {
public:
    static CCTransitionMoveInL* create(float duration, CCScene* scene);
    void onEnter() override;

protected:
    virtual void initScenes();
    virtual CCActionInterval* action();
};
#define CC_DECLARE_MOVE_IN(NAME)                              \
    class NAME : public CCTransitionMoveInL {                 \
    public:                                                   \
        static NAME* create(float duration, CCScene* scene);  \
                                                              \
    protected:                                                \
        void initScenes() override;                           \
    };
CC_DECLARE_MOVE_IN(CCTransitionMoveInR)
CC_DECLARE_MOVE_IN(CCTransitionMoveInT)
CC_DECLARE_MOVE_IN(CCTransitionMoveInB)

// The incoming scene slides in from one side and pushes the outgoing one out.
class CCTransitionSlideInL : public CCTransitionScene {
public:
    static CCTransitionSlideInL* create(float duration, CCScene* scene);
    void onEnter() override;

protected:
    void sceneOrder() override { m_bIsInSceneOnTop = false; }
    virtual void initScenes();
    virtual CCActionInterval* action();
};
#define CC_DECLARE_SLIDE_IN(NAME, ON_TOP)                                \
    class NAME : public CCTransitionSlideInL {                           \
    public:                                                              \
        static NAME* create(float duration, CCScene* scene);             \
                                                                         \
    protected:                                                           \
        void sceneOrder() override { m_bIsInSceneOnTop = ON_TOP; }       \
        void initScenes() override;                                      \
        CCActionInterval* action() override;                             \
    };
CC_DECLARE_SLIDE_IN(CCTransitionSlideInR, true)
CC_DECLARE_SLIDE_IN(CCTransitionSlideInT, false)
CC_DECLARE_SLIDE_IN(CCTransitionSlideInB, true)

// The outgoing scene shrinks while the incoming one grows.
CC_DECLARE_TRANSITION(CCTransitionShrinkGrow, CCTransitionScene, )

// Half-turn flips about the horizontal, vertical or a slanted axis; the orientation picks the direction.
CC_DECLARE_ORIENTED(CCTransitionFlipX)
CC_DECLARE_ORIENTED(CCTransitionFlipY)
CC_DECLARE_ORIENTED(CCTransitionFlipAngular)
// The flips, zooming to half size and back.
CC_DECLARE_ORIENTED(CCTransitionZoomFlipX)
CC_DECLARE_ORIENTED(CCTransitionZoomFlipY)
CC_DECLARE_ORIENTED(CCTransitionZoomFlipAngular)

// Fades out to a colour over half the time, then in from it.
class CCTransitionFade : public CCTransitionScene {
public:
    static CCTransitionFade* create(float duration, CCScene* scene, const ccColor3B& color);
    static CCTransitionFade* create(float duration, CCScene* scene);
    virtual bool initWithDuration(float duration, CCScene* scene, const ccColor3B& color);
    bool initWithDuration(float duration, CCScene* scene) override;
    void onEnter() override;
    void onExit() override;

private:
    ccColor4B m_tColor{0, 0, 0, 0};
};

// The outgoing scene fades out over the incoming one.
class CCTransitionCrossFade : public CCTransitionScene {
public:
    static CCTransitionCrossFade* create(float duration, CCScene* scene);
    void onEnter() override;
    void onExit() override;
    void draw() override;
};

// The outgoing scene's tiles switch off in random order.
class CCTransitionTurnOffTiles : public CCTransitionScene {
public:
    static CCTransitionTurnOffTiles* create(float duration, CCScene* scene);
    void onEnter() override;

protected:
    void sceneOrder() override { m_bIsInSceneOnTop = false; }
};

// Alternate columns of the outgoing scene slide off, then the incoming scene's slide in.
class CCTransitionSplitCols : public CCTransitionScene {
public:
    static CCTransitionSplitCols* create(float duration, CCScene* scene);
    void onEnter() override;

protected:
    virtual CCActionInterval* action();
};

class CCTransitionSplitRows : public CCTransitionSplitCols {
public:
    static CCTransitionSplitRows* create(float duration, CCScene* scene);

protected:
    CCActionInterval* action() override;
};

// The outgoing scene's tiles shrink away in a wave toward the top right.
class CCTransitionFadeTR : public CCTransitionScene {
public:
    static CCTransitionFadeTR* create(float duration, CCScene* scene);
    void onEnter() override;

protected:
    void sceneOrder() override { m_bIsInSceneOnTop = false; }
    virtual CCActionInterval* actionWithSize(const ccGridSize& size);
};
#define CC_DECLARE_FADE_TILES(NAME)                                                  \
    class NAME : public CCTransitionFadeTR {                                         \
    public:                                                                          \
        static NAME* create(float duration, CCScene* scene);                         \
                                                                                     \
    protected:                                                                       \
        CCActionInterval* actionWithSize(const ccGridSize& size) override;    \
    };
CC_DECLARE_FADE_TILES(CCTransitionFadeBL)
CC_DECLARE_FADE_TILES(CCTransitionFadeUp)
CC_DECLARE_FADE_TILES(CCTransitionFadeDown)

#undef CC_DECLARE_TRANSITION
#undef CC_DECLARE_ORIENTED
#undef CC_DECLARE_MOVE_IN
#undef CC_DECLARE_SLIDE_IN
#undef CC_DECLARE_FADE_TILES

}  // namespace cocos2d
