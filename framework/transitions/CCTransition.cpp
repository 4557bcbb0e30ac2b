/*
 * Scene transitions draw the outgoing and incoming scenes together for a set time and then hand
 * the director over to the incoming scene. Each transition is built through make, which runs
 * initWithDuration and autoreleases the result. initWithDuration retains the incoming scene and
 * the director's running scene, and sceneOrder picks which of the two is drawn on top. onEnter
 * starts the incoming scene and the subclass's actions, and the last action calls finish. finish
 * schedules setNewScene, which marks the hand-over and calls replaceScene. onExit and cleanup then
 * route the two scenes' lifecycle calls according to m_bHandedOver, which records whether the
 * hand-over happened.
 */
#include "framework/transitions/CCTransition.h"

#include <cmath>

#include "framework/actions/CCActionEase.h"
#include "framework/actions/CCActionInstant.h"
#include "framework/actions/CCActionInterval.h"
#include "framework/director/CCDirector.h"
#include "framework/input/CCTouchDispatcher.h"
#include "framework/render/Renderer.h"
#include "framework/sprites/CCLayerColor.h"
#include "framework/transitions/CCActionTiledGrid.h"
#include "framework/transitions/CCCamera.h"

namespace cocos2d {

namespace {

// The tag of the colour layer a fade runs over both scenes (and of the cross-fade's opacity carrier).
constexpr int kSceneFade = (int)0xFADEFADE;
// Slides stop half a point short so the seam between the scenes never shows a gap.
constexpr float kSlideAdjust = 0.5f;

// Builds a transition of type T with the given arguments, copied by value. It returns nullptr when
// initWithDuration rejects them and an autoreleased object otherwise, so every create in this file
// can return nullptr.
template <class T, class... Args>
T* make(Args... args)
{
    T* transition = new T();
    // The object has not been autoreleased yet at this point, so a failed init is undone by
    // deleting it directly.
    if (!transition->initWithDuration(args...)) {
        delete transition;
        return nullptr;
    }
    transition->autorelease();
    return transition;
}

// The plain create(duration, scene) of a transition.
#define CC_DEFINE_CREATE(NAME) \
    NAME* NAME::create(float duration, CCScene* scene) { return make<NAME>(duration, scene); }

// An instant action that calls finish on the transition. Each effect puts it at the end of the
// sequence that defines the effect's length.
CCCallFunc* callFinish(CCTransitionScene* t) { return CCCallFunc::create(t, callfunc_selector(CCTransitionScene::finish)); }

CCSize winSize() { return CCDirector::sharedDirector()->getWinSize(); }

// The tile grid of the tile transitions: 12 rows, columns to keep tiles square.
ccGridSize tileGrid()
{
    // For a 1024x768 window the aspect is 1.333, so x = 16 columns against 12 rows. A zero height
    // falls back to an aspect of 1, giving 12 columns, and x is clamped to the range 1 to 96.
    const CCSize s = winSize();
    const float aspect = s.height > 0 ? s.width / s.height : 1.0f;
    int x = (int)(12 * aspect);
    if (x < 1) x = 1;
    if (x > 96) x = 96;
    return ccg(x, 12);
}

// Copies the affine transform's four linear terms and its translation into the x/y entries and the
// translation column of a 4x4 matrix. Every other entry keeps what Mat4 default-constructs to.
render::Mat4 fromAffine(const CCAffineTransform& t)
{
    render::Mat4 m;
    m.m[0] = t.a;
    m.m[1] = t.b;
    m.m[4] = t.c;
    m.m[5] = t.d;
    m.m[12] = t.tx;
    m.m[13] = t.ty;
    return m;
}

}  // namespace

// --- CCTransitionScene ---

CCTransitionScene::CCTransitionScene()
    : m_pInScene(nullptr),
      m_pOutScene(nullptr),
      m_fDuration(0),
      m_bIsInSceneOnTop(true),
      m_bIsSendCleanupToScene(false),
      m_bHandedOver(false),
      m_pInCamera(new CCCamera()),
      m_pOutCamera(new CCCamera()),
      m_pInGrid(new CCGridHolder()),
      m_pOutGrid(new CCGridHolder()),
      m_pOwnGrid(new CCGridHolder())
{
}

// Safe release is used for the scenes because they are null if initWithDuration failed before
// retaining them. The cameras and grids are always allocated by the constructor.
CCTransitionScene::~CCTransitionScene()
{
    CC_SAFE_RELEASE(m_pInScene);
    CC_SAFE_RELEASE(m_pOutScene);
    m_pInCamera->release();
    m_pOutCamera->release();
    m_pInGrid->release();
    m_pOutGrid->release();
    m_pOwnGrid->release();
}

CC_DEFINE_CREATE(CCTransitionScene)

bool CCTransitionScene::initWithDuration(float duration, CCScene* scene)
{
    // A null scene fails here before anything is retained.
    if (!scene || !CCScene::init()) return false;
    // A duration of -1, infinity or NaN becomes 0, while 0.3 stays 0.3.
    m_fDuration = std::isfinite(duration) && duration > 0 ? duration : 0.0f;
    CC_SAFE_RELEASE(m_pInScene);
    m_pInScene = scene;
    m_pInScene->retain();
    CC_SAFE_RELEASE(m_pOutScene);
    // With no running scene, a fresh empty scene is used, so m_pOutScene is never null after this
    // point.
    m_pOutScene = CCDirector::sharedDirector()->getRunningScene();
    if (!m_pOutScene) m_pOutScene = CCScene::create();
    m_pOutScene->retain();
    // Both scenes are already retained by the time this check runs, so on failure the destructor
    // releases them.
    if (m_pInScene == m_pOutScene) return false;
    // sceneOrder is called here rather than in the constructor because make calls init on a fully
    // built T, which lets subclass overrides take effect.
    sceneOrder();
    return true;
}

// Any scene other than the incoming one gets the outgoing camera.
CCCamera* CCTransitionScene::cameraOf(CCScene* scene) const { return scene == m_pInScene ? m_pInCamera : m_pOutCamera; }

CCGridHolder* CCTransitionScene::gridOf(CCScene* scene) const { return scene == m_pInScene ? m_pInGrid : m_pOutGrid; }

// The scene's active grid, if any, brackets the whole draw, including the camera-turned path.
void CCTransitionScene::drawScene(CCScene* scene)
{
    if (!scene->isVisible()) return;
    CCGridBase* grid = gridOf(scene)->activeGrid();
    if (grid) grid->beforeDraw();
    CCCamera* camera = cameraOf(scene);
    if (camera->isDirty()) {
        // Turn the scene's plane about its anchor under a perspective view, as the director's 3D projection would.
        render::Renderer& renderer = render::Renderer::instance();
        const render::Mat4 saved = renderer.viewProjection();
        const CCPoint& anchor = scene->getAnchorPointInPoints();
        const render::Mat4 toParent = fromAffine(scene->nodeToParentTransform());
        const render::Mat4 fromParent = fromAffine(scene->parentToNodeTransform());
        // Read right to left, this matrix maps parent space into the node, moves the anchor to the
        // origin, applies the camera rotation, moves the anchor back and returns to parent space.
        const render::Mat4 turn = toParent * render::Mat4::translation(anchor.x, anchor.y, 0) * camera->rotation() *
                                  render::Mat4::translation(-anchor.x, -anchor.y, 0) * fromParent;
        // The turn is set only for this visit, and the saved matrix is restored after it, so the
        // other scene and later drawing are not tilted.
        renderer.setViewProjection(renderer.projection3D() * turn);
        scene->visit();
        renderer.setViewProjection(saved);
    } else {
        scene->visit();
    }
    if (grid) grid->afterDraw();
}

// The transition's own grid wraps both scenes, and the scene drawn second appears on top.
void CCTransitionScene::draw()
{
    CCGridBase* own = m_pOwnGrid->activeGrid();
    if (own) own->beforeDraw();
    if (m_bIsInSceneOnTop) {
        drawScene(m_pOutScene);
        drawScene(m_pInScene);
    } else {
        drawScene(m_pInScene);
        drawScene(m_pOutScene);
    }
    if (own) own->afterDraw();
}

// The incoming scene is entered now, so it updates during the effect. The outgoing scene only
// learns that its exit has started, and touches stay off until onExit.
void CCTransitionScene::onEnter()
{
    CCScene::onEnter();
    CCDirector::sharedDirector()->getTouchDispatcher()->setDispatchEvents(false);
    m_pOutScene->onExitTransitionDidStart();
    m_pInScene->onEnter();
}

// Touch dispatch is restored whether or not the hand-over happened. The outgoing scene gets onExit
// only if it is still running.
void CCTransitionScene::onExit()
{
    CCScene::onExit();
    CCDirector::sharedDirector()->getTouchDispatcher()->setDispatchEvents(true);
    if (m_pOutScene->isRunning()) m_pOutScene->onExit();
    // After a hand-over the incoming scene is the director's scene, and it learns here that its
    // entry transition is over.
    if (m_bHandedOver) {
        m_pInScene->onEnterTransitionDidFinish();
    } else if (m_pInScene->isRunning()) {
        // Taken down before it finished (the director ended, or another scene replaced it): the incoming
        // scene never took over, so it leaves with the transition.
        m_pInScene->onExitTransitionDidStart();
        m_pInScene->onExit();
    }
}

void CCTransitionScene::cleanup()
{
    CCScene::cleanup();
    // After a hand-over, the outgoing scene is cleaned only when the director's flag asked for it.
    // Without a hand-over, both scenes are cleaned.
    if (m_bIsSendCleanupToScene || !m_bHandedOver) m_pOutScene->cleanup();
    if (!m_bHandedOver) m_pInScene->cleanup();
}

// Resets visibility, position, scale, rotation and both cameras on both scenes, so effects that
// moved or hid them leave nothing behind. Anchor points are left as set.
void CCTransitionScene::finish()
{
    for (CCScene* scene : {m_pInScene, m_pOutScene}) {
        scene->setVisible(true);
        scene->setPosition(CCPoint(0, 0));
        scene->setScale(1.0f);
        scene->setRotation(0.0f);
    }
    m_pInCamera->restore();
    m_pOutCamera->restore();
    // The replacement is deferred to a scheduled call rather than done inside the finishing
    // action.
    schedule(schedule_selector(CCTransitionScene::setNewScene), 0);
}

void CCTransitionScene::setNewScene(float dt)
{
    CC_UNUSED_PARAM(dt);
    // Unscheduling first makes this run exactly once.
    unschedule(schedule_selector(CCTransitionScene::setNewScene));
    CCDirector* director = CCDirector::sharedDirector();
    // Whether the outgoing scene is to be cleaned up follows how this transition itself was shown.
    m_bIsSendCleanupToScene = director->isSendCleanupToScene();
    // This is set before replaceScene so that the onExit and cleanup the replacement triggers take
    // the handed-over path.
    m_bHandedOver = true;
    director->replaceScene(m_pInScene);
    // Some effects end with the outgoing scene hidden, so it is shown again once it is no longer
    // drawn here.
    m_pOutScene->setVisible(true);
}

// Used mid-effect by the fade, cross-fade and split transitions at the moment the view is covered
// or split.
void CCTransitionScene::hideOutShowIn()
{
    m_pInScene->setVisible(true);
    m_pOutScene->setVisible(false);
}

// --- CCTransitionSceneOriented ---

CCTransitionSceneOriented* CCTransitionSceneOriented::create(float duration, CCScene* scene, tOrientation orientation)
{
    return make<CCTransitionSceneOriented>(duration, scene, orientation);
}

bool CCTransitionSceneOriented::initWithDuration(float duration, CCScene* scene, tOrientation orientation)
{
    if (!CCTransitionScene::initWithDuration(duration, scene)) return false;
    // Orientation 0 maps to kOrientationLeftOver and any other value to kOrientationRightOver.
    // kOrientationUpOver and kOrientationDownOver share these values, 0 and 1.
    m_eOrientation = (int)orientation == 0 ? kOrientationLeftOver : kOrientationRightOver;
    return true;
}

// --- roto-zoom, jump-zoom ---

CC_DEFINE_CREATE(CCTransitionRotoZoom)

void CCTransitionRotoZoom::onEnter()
{
    CCTransitionScene::onEnter();
    m_pInScene->setScale(0.001f);
    m_pOutScene->setScale(1.0f);
    m_pInScene->setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_pOutScene->setAnchorPoint(CCPoint(0.5f, 0.5f));
    const float half = m_fDuration / 2;
    // Over the first half this scales by 0.001 while turning 720 degrees, then waits out the
    // second half.
    CCActionInterval* rotozoom = CCSequence::create(
        CCSpawn::create(CCScaleBy::create(half, 0.001f), CCRotateBy::create(half, 360 * 2), nullptr),
        CCDelayTime::create(half), nullptr);
    m_pOutScene->runAction(rotozoom);
    // The reversed sequence waits half the time, then scales the incoming scene from 0.001 back to
    // 1 while turning the other way. The finish call therefore lands at the full duration.
    m_pInScene->runAction(CCSequence::create(rotozoom->reverse(), callFinish(this), nullptr));
}

CC_DEFINE_CREATE(CCTransitionJumpZoom)

void CCTransitionJumpZoom::onEnter()
{
    // With a width of 480, each jump covers 480 points left, two hops 120 high, in a quarter of
    // the duration.
    CCTransitionScene::onEnter();
    const CCSize s = winSize();
    m_pInScene->setScale(0.5f);
    m_pInScene->setPosition(CCPoint(s.width, 0));
    m_pInScene->setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_pOutScene->setAnchorPoint(CCPoint(0.5f, 0.5f));
    const float quarter = m_fDuration / 4;
    // The lambda makes a fresh jump action on each call. It captures locals by reference, which
    // holds only because it is used within this function.
    auto jump = [&] { return CCJumpBy::create(quarter, CCPoint(-s.width, 0), s.width / 4, 2); };
    m_pOutScene->runAction(CCSequence::create(CCScaleTo::create(quarter, 0.5f), jump(), nullptr));
    // The incoming scene starts half-scaled one width to the right, waits half the time, jumps to
    // x = 0 and grows back to full size.
    m_pInScene->runAction(CCSequence::create(CCDelayTime::create(m_fDuration / 2), jump(),
                                             CCScaleTo::create(quarter, 1.0f), callFinish(this), nullptr));
}

// --- move-in ---

CC_DEFINE_CREATE(CCTransitionMoveInL)

void CCTransitionMoveInL::onEnter()
{
    CCTransitionScene::onEnter();
    initScenes();
    // The move ends at (0, 0), so the subclasses change only the starting position.
    m_pInScene->runAction(CCSequence::create(CCEaseOut::create(action(), 2.0f), callFinish(this), nullptr));
}

CCActionInterval* CCTransitionMoveInL::action() { return CCMoveTo::create(m_fDuration, CCPoint(0, 0)); }

void CCTransitionMoveInL::initScenes() { m_pInScene->setPosition(CCPoint(-winSize().width, 0)); }

CC_DEFINE_CREATE(CCTransitionMoveInR)
void CCTransitionMoveInR::initScenes() { m_pInScene->setPosition(CCPoint(winSize().width, 0)); }

CC_DEFINE_CREATE(CCTransitionMoveInT)
void CCTransitionMoveInT::initScenes() { m_pInScene->setPosition(CCPoint(0, winSize().height)); }

CC_DEFINE_CREATE(CCTransitionMoveInB)
void CCTransitionMoveInB::initScenes() { m_pInScene->setPosition(CCPoint(0, -winSize().height)); }

// --- slide-in ---

CC_DEFINE_CREATE(CCTransitionSlideInL)

void CCTransitionSlideInL::onEnter()
{
    CCTransitionScene::onEnter();
    initScenes();
    // Both scenes run the same relative move. The finish call rides on the outgoing scene's copy.
    m_pInScene->runAction(CCEaseOut::create(action(), 2.0f));
    m_pOutScene->runAction(CCSequence::create(CCEaseOut::create(action(), 2.0f), callFinish(this), nullptr));
}

// With a width of 480, the incoming scene starts at -479.5 and ends at 0, while the outgoing scene
// goes from 0 to 479.5.
void CCTransitionSlideInL::initScenes() { m_pInScene->setPosition(CCPoint(-(winSize().width - kSlideAdjust), 0)); }

CCActionInterval* CCTransitionSlideInL::action()
{
    return CCMoveBy::create(m_fDuration, CCPoint(winSize().width - kSlideAdjust, 0));
}

CC_DEFINE_CREATE(CCTransitionSlideInR)
void CCTransitionSlideInR::initScenes() { m_pInScene->setPosition(CCPoint(winSize().width - kSlideAdjust, 0)); }
CCActionInterval* CCTransitionSlideInR::action()
{
    return CCMoveBy::create(m_fDuration, CCPoint(-(winSize().width - kSlideAdjust), 0));
}

CC_DEFINE_CREATE(CCTransitionSlideInT)
void CCTransitionSlideInT::initScenes() { m_pInScene->setPosition(CCPoint(0, winSize().height - kSlideAdjust)); }
CCActionInterval* CCTransitionSlideInT::action()
{
    return CCMoveBy::create(m_fDuration, CCPoint(0, -(winSize().height - kSlideAdjust)));
}

CC_DEFINE_CREATE(CCTransitionSlideInB)
void CCTransitionSlideInB::initScenes() { m_pInScene->setPosition(CCPoint(0, -(winSize().height - kSlideAdjust))); }
CCActionInterval* CCTransitionSlideInB::action()
{
    return CCMoveBy::create(m_fDuration, CCPoint(0, winSize().height - kSlideAdjust));
}

// --- shrink-grow ---

CC_DEFINE_CREATE(CCTransitionShrinkGrow)

void CCTransitionShrinkGrow::onEnter()
{
    CCTransitionScene::onEnter();
    m_pInScene->setScale(0.001f);
    m_pOutScene->setScale(1.0f);
    // The different anchors make the incoming scene grow about a point two thirds across and the
    // outgoing one shrink about a point one third across.
    m_pInScene->setAnchorPoint(CCPoint(2 / 3.0f, 0.5f));
    m_pOutScene->setAnchorPoint(CCPoint(1 / 3.0f, 0.5f));
    m_pInScene->runAction(CCEaseOut::create(CCScaleTo::create(m_fDuration, 1.0f), 2.0f));
    m_pOutScene->runAction(
        CCSequence::create(CCEaseOut::create(CCScaleTo::create(m_fDuration, 0.01f), 2.0f), callFinish(this), nullptr));
}

// --- flips ---

namespace {

struct FlipAngles {
    float inAngleZ, inDeltaZ, outAngleZ, outDeltaZ;
};

FlipAngles flipAngles(bool over)
{
    // When over is set, the incoming angle starts at 270 and turns 90 while the outgoing one turns
    // from 0 to 90. Otherwise the incoming angle starts at 90 and turns -90, and the outgoing one
    // turns from 0 to -90.
    return over ? FlipAngles{270, 90, 0, 90} : FlipAngles{90, -90, 0, -90};
}

// The first half turns the outgoing scene edge-on and hides it, the second turns the incoming one in.
void runFlip(CCTransitionScene* t, CCCamera* inCamera, CCCamera* outCamera, bool over, float angleX, bool zoom)
{
    CCScene* in = t->getInScene();
    CCScene* out = t->getOutScene();
    const float half = t->getDuration() / 2;
    const FlipAngles a = flipAngles(over);
    // The incoming scene stays hidden through the first half, while the outgoing scene turns.
    in->setVisible(false);
    CCFiniteTimeAction* inTurn = CCOrbitCamera::create(inCamera, half, 1, 0, a.inAngleZ, a.inDeltaZ, angleX, 0);
    CCFiniteTimeAction* outTurn = CCOrbitCamera::create(outCamera, half, 1, 0, a.outAngleZ, a.outDeltaZ, angleX, 0);
    // In the zoom variants, the incoming scene starts at half size and grows back during its turn,
    // and the outgoing scene shrinks to half during its turn.
    if (zoom) {
        in->setScale(0.5f);
        inTurn = CCSpawn::create(inTurn, CCScaleTo::create(half, 1.0f), CCShow::create(), nullptr);
        outTurn = CCSpawn::create(outTurn, CCScaleTo::create(half, 0.5f), nullptr);
        in->runAction(CCSequence::create(CCDelayTime::create(half), inTurn, callFinish(t), nullptr));
    } else {
        in->runAction(CCSequence::create(CCDelayTime::create(half), CCShow::create(), inTurn, callFinish(t), nullptr));
    }
    // The trailing delay makes the outgoing scene's sequence span the full duration, matching the
    // incoming one.
    out->runAction(CCSequence::create(outTurn, CCHide::create(), CCDelayTime::create(half), nullptr));
}

}  // namespace

// The two-argument create uses OVER as the orientation, and onEnter flips "over" exactly when the
// orientation equals OVER. For the Y flips OVER is kOrientationUpOver, which is 0.
#define CC_DEFINE_FLIP(NAME, OVER, ANGLE_X, ZOOM)                                                    \
    NAME* NAME::create(float duration, CCScene* scene, tOrientation orientation)                    \
    {                                                                                                \
        return make<NAME>(duration, scene, orientation);                                             \
    }                                                                                                \
    NAME* NAME::create(float duration, CCScene* scene)                                               \
    {                                                                                                \
        return create(duration, scene, OVER);                                                        \
    }                                                                                                \
    void NAME::onEnter()                                                                             \
    {                                                                                                \
        CCTransitionSceneOriented::onEnter();                                                        \
        runFlip(this, m_pInCamera, m_pOutCamera, m_eOrientation == OVER, ANGLE_X, ZOOM);             \
    }

// The last two arguments give the X angle passed to runFlip (0, 90 or -45) and whether the flip
// zooms.
CC_DEFINE_FLIP(CCTransitionFlipX, kOrientationRightOver, 0, false)
CC_DEFINE_FLIP(CCTransitionFlipY, kOrientationUpOver, 90, false)
CC_DEFINE_FLIP(CCTransitionFlipAngular, kOrientationRightOver, -45, false)
CC_DEFINE_FLIP(CCTransitionZoomFlipX, kOrientationRightOver, 0, true)
CC_DEFINE_FLIP(CCTransitionZoomFlipY, kOrientationUpOver, 90, true)
CC_DEFINE_FLIP(CCTransitionZoomFlipAngular, kOrientationRightOver, -45, true)
#undef CC_DEFINE_FLIP

// --- fade ---

CCTransitionFade* CCTransitionFade::create(float duration, CCScene* scene, const ccColor3B& color)
{
    return make<CCTransitionFade>(duration, scene, color);
}

CCTransitionFade* CCTransitionFade::create(float duration, CCScene* scene)
{
    return create(duration, scene, ccBLACK);
}

bool CCTransitionFade::initWithDuration(float duration, CCScene* scene, const ccColor3B& color)
{
    if (!CCTransitionScene::initWithDuration(duration, scene)) return false;
    // Alpha starts at 0, so the colour layer is invisible until CCFadeIn raises it.
    m_tColor = ccColor4B{color.r, color.g, color.b, 0};
    return true;
}

bool CCTransitionFade::initWithDuration(float duration, CCScene* scene)
{
    return initWithDuration(duration, scene, ccBLACK);
}

void CCTransitionFade::onEnter()
{
    CCTransitionScene::onEnter();
    CCLayerColor* layer = CCLayerColor::create(m_tColor);
    m_pInScene->setVisible(false);
    addChild(layer, 2, kSceneFade);
    const float half = m_fDuration / 2;
    // The scenes swap only once the layer fully covers them. The layer then fades away over the
    // incoming scene, and the finish call closes the second half.
    layer->runAction(CCSequence::create(CCFadeIn::create(half),
                                        CCCallFunc::create(this, callfunc_selector(CCTransitionScene::hideOutShowIn)),
                                        CCFadeOut::create(half), callFinish(this), nullptr));
}

void CCTransitionFade::onExit()
{
    CCTransitionScene::onExit();
    // The layer is removed with cleanup, so a later run of this transition adds a fresh one.
    removeChildByTag(kSceneFade, true);
}

// --- cross-fade ---

CC_DEFINE_CREATE(CCTransitionCrossFade)

void CCTransitionCrossFade::onEnter()
{
    CCTransitionScene::onEnter();
    // The outgoing scene is drawn to a texture and laid over the incoming one with falling opacity.
    m_bIsInSceneOnTop = false;
    // This is a single full-window tile that captures the outgoing scene. If it cannot be created,
    // the outgoing scene draws normally and simply vanishes at the swap.
    if (CCTiledGrid3D* picture = CCTiledGrid3D::create(ccg(1, 1), winSize())) {
        picture->setActive(true);
        m_pOutGrid->setGrid(picture);
    }
    // An invisible colour layer only carries the opacity the fade action drives.
    CCLayerColor* carrier = CCLayerColor::create(ccc4(0, 0, 0, 255));
    carrier->setVisible(false);
    addChild(carrier, 2, kSceneFade);
    // The opacity falls from 255 to 0 over the whole duration. draw copies it into the captured
    // picture every frame.
    carrier->runAction(CCSequence::create(
        CCFadeTo::create(m_fDuration, 0), CCCallFunc::create(this, callfunc_selector(CCTransitionScene::hideOutShowIn)),
        callFinish(this), nullptr));
}

void CCTransitionCrossFade::draw()
{
    CCTiledGrid3D* picture = dynamic_cast<CCTiledGrid3D*>(m_pOutGrid->activeGrid());
    CCRGBAProtocol* carrier = dynamic_cast<CCRGBAProtocol*>(getChildByTag(kSceneFade));
    // The opacity is copied only while both the picture and the carrier exist, for example not
    // after onExit removed the carrier.
    if (picture && carrier) picture->setOpacity(carrier->getOpacity());
    CCTransitionScene::draw();
}

void CCTransitionCrossFade::onExit()
{
    CCTransitionScene::onExit();
    removeChildByTag(kSceneFade, true);
    // The grid is deactivated so later draws of the outgoing scene no longer go through the
    // captured picture.
    if (m_pOutGrid->getGrid()) m_pOutGrid->getGrid()->setActive(false);
}

// --- tiles ---

CC_DEFINE_CREATE(CCTransitionTurnOffTiles)

void CCTransitionTurnOffTiles::onEnter()
{
    CCTransitionScene::onEnter();
    // Hidden before the grid stops, so the finished effect never shows the old scene whole for a frame.
    m_pOutScene->runAction(CCSequence::create(CCTurnOffTiles::create(m_pOutGrid, tileGrid(), m_fDuration),
                                              callFinish(this), CCHide::create(), CCStopGrid::create(m_pOutGrid),
                                              nullptr));
}

CC_DEFINE_CREATE(CCTransitionSplitCols)

void CCTransitionSplitCols::onEnter()
{
    CCTransitionScene::onEnter();
    // The incoming scene stays hidden until hideOutShowIn swaps the scenes at the midpoint.
    m_pInScene->setVisible(false);
    CCActionInterval* split = action();
    CCActionInterval* both = CCSequence::create(
        split, CCCallFunc::create(this, callfunc_selector(CCTransitionScene::hideOutShowIn)), split->reverse(), nullptr);
    // Run on the transition itself, so the split acts on m_pOwnGrid, which wraps both scenes in
    // draw. The whole split out and back in is eased at rate 3, and the grid is stopped after
    // finish is called.
    runAction(CCSequence::create(CCEaseInOut::create(both, 3.0f), callFinish(this), CCStopGrid::create(m_pOwnGrid),
                                 nullptr));
}

// Each half, the split away and its reverse, takes half the duration.
CCActionInterval* CCTransitionSplitCols::action() { return CCSplitCols::create(m_pOwnGrid, m_fDuration / 2, 3); }

CC_DEFINE_CREATE(CCTransitionSplitRows)

CCActionInterval* CCTransitionSplitRows::action() { return CCSplitRows::create(m_pOwnGrid, m_fDuration / 2, 3); }

CC_DEFINE_CREATE(CCTransitionFadeTR)

void CCTransitionFadeTR::onEnter()
{
    CCTransitionScene::onEnter();
    // The tile action comes from the virtual actionWithSize, so each fade-tile variant changes
    // only which action runs. The outgoing scene is drawn over the incoming one.
    m_pOutScene->runAction(CCSequence::create(actionWithSize(tileGrid()), callFinish(this), CCHide::create(),
                                              CCStopGrid::create(m_pOutGrid), nullptr));
}

CCActionInterval* CCTransitionFadeTR::actionWithSize(const ccGridSize& size)
{
    return CCFadeOutTRTiles::create(m_pOutGrid, size, m_fDuration);
}

// The fade-tile variants differ only in the tiles action they run.
#define CC_DEFINE_FADE_TILES(NAME, TILES)                                  \
    CC_DEFINE_CREATE(NAME)                                                 \
    CCActionInterval* NAME::actionWithSize(const ccGridSize& size)         \
    {                                                                      \
        return TILES::create(m_pOutGrid, size, m_fDuration);               \
    }

// Each of these runs its tiles action on the outgoing scene's grid for the full duration.
CC_DEFINE_FADE_TILES(CCTransitionFadeBL, CCFadeOutBLTiles)
CC_DEFINE_FADE_TILES(CCTransitionFadeUp, CCFadeOutUpTiles)
CC_DEFINE_FADE_TILES(CCTransitionFadeDown, CCFadeOutDownTiles)

#undef CC_DEFINE_FADE_TILES
#undef CC_DEFINE_CREATE

}  // namespace cocos2d
