#pragma once
// The scene-graph node: geometry, children kept in (z order, arrival) order, the stage lifecycle, and the
// node's hooks into the scheduler and the action manager.
//
// Drawing: the director calls visit() on the running scene. visit() computes the node's model-view transform
// (parent's model-view combined with nodeToParentTransform(), cached in m_sModelViewTransform), visits the
// children with negative z, calls the virtual draw(), then visits the rest. CCNode::draw() draws nothing;
// drawable classes override draw() and read getModelViewTransform().

#include "framework/base/CCAffineTransform.h"
#include "framework/base/CCArray.h"
#include "framework/base/CCGeometry.h"
#include "framework/base/CCObject.h"
#include "framework/base/ccConstants.h"
#include "framework/base/ccTypes.h"

namespace cocos2d {

class CCAction;
class CCActionManager;
class CCScheduler;
class CCTouch;

class CCNode : public CCObject {
public:
    CCNode();
    ~CCNode() override;

    static CCNode* create();
    virtual bool init() { return true; }

    // --- geometry ---
    virtual void setPosition(const CCPoint& position);
    void setPosition(float x, float y) { setPosition(CCPoint(x, y)); }
    const CCPoint& getPosition() const { return m_obPosition; }
    void getPosition(float* x, float* y) const;
    void setPositionX(float x) { setPosition(CCPoint(x, m_obPosition.y)); }
    void setPositionY(float y) { setPosition(CCPoint(m_obPosition.x, y)); }
    float getPositionX() const { return m_obPosition.x; }
    float getPositionY() const { return m_obPosition.y; }

    virtual void setAnchorPoint(const CCPoint& anchorPoint);
    const CCPoint& getAnchorPoint() const { return m_obAnchorPoint; }
    const CCPoint& getAnchorPointInPoints() const { return m_obAnchorPointInPoints; }
    virtual void setContentSize(const CCSize& size);
    const CCSize& getContentSize() const { return m_obContentSize; }
    // Layers and scenes are placed by their lower-left corner but still scale and rotate about the anchor.
    virtual void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return m_bIgnoreAnchorPointForPosition; }

    virtual void setScale(float scale);
    // The x scale; never fails on a node scaled unevenly.
    float getScale() const { return m_fScaleX; }
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    float getScaleX() const { return m_fScaleX; }
    float getScaleY() const { return m_fScaleY; }
    // Degrees, clockwise.
    virtual void setRotation(float rotation);
    float getRotation() const { return m_fRotation; }
    virtual void setVertexZ(float vertexZ) { m_fVertexZ = vertexZ; }
    float getVertexZ() const { return m_fVertexZ; }

    virtual void setVisible(bool visible) { m_bVisible = visible; }
    bool isVisible() const { return m_bVisible; }

    // The node's bounds in its parent's space.
    CCRect boundingBox();

    // --- tree ---
    virtual void addChild(CCNode* child);
    virtual void addChild(CCNode* child, int zOrder);
    virtual void addChild(CCNode* child, int zOrder, int tag);
    // The first child with the tag, in child order; null when none.
    CCNode* getChildByTag(int tag) const;
    CCArray* getChildren() const { return m_pChildren; }
    unsigned int getChildrenCount() const { return m_pChildren ? m_pChildren->count() : 0; }
    CCNode* getParent() const { return m_pParent; }
    virtual void setParent(CCNode* parent) { m_pParent = parent; }

    virtual void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(CCNode* child) { removeChild(child, true); }
    virtual void removeChild(CCNode* child, bool cleanup);
    // Removes the first child with the tag.
    virtual void removeChildByTag(int tag) { removeChildByTag(tag, true); }
    virtual void removeChildByTag(int tag, bool cleanup);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    // Moves the child behind its new z-order equals (it becomes the newest arrival).
    virtual void reorderChild(CCNode* child, int zOrder);
    // Children stay sorted at all times; kept for source compatibility.
    virtual void sortAllChildren() {}

    int getZOrder() const { return m_nZOrder; }
    // Changes the z order in place; through the parent when there is one, so the child order follows.
    virtual void setZOrder(int zOrder);
    unsigned int getOrderOfArrival() const { return m_uOrderOfArrival; }

    int getTag() const { return m_nTag; }
    void setTag(int tag) { m_nTag = tag; }
    void* getUserData() const { return m_pUserData; }
    void setUserData(void* userData) { m_pUserData = userData; }
    CCObject* getUserObject() const { return m_pUserObject; }
    // Retained.
    void setUserObject(CCObject* userObject);

    // --- stage lifecycle ---
    bool isRunning() const { return m_bRunning; }
    // Resumes the node's updates and actions, then enters the children.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    // Pauses the node's updates and actions, then leaves the children.
    virtual void onExit();
    virtual void onExitTransitionDidStart();
    // Stops all actions and schedules, recursively.
    virtual void cleanup();

    // --- drawing ---
    virtual void draw() {}
    virtual void visit();
    // Computes m_sModelViewTransform from the parent's (identity for a root).
    virtual void transform();
    const CCAffineTransform& getModelViewTransform() const { return m_sModelViewTransform; }

    // --- transforms ---
    virtual CCAffineTransform nodeToParentTransform();
    virtual CCAffineTransform parentToNodeTransform();
    virtual CCAffineTransform nodeToWorldTransform();
    virtual CCAffineTransform worldToNodeTransform();
    CCPoint convertToNodeSpace(const CCPoint& worldPoint);
    CCPoint convertToWorldSpace(const CCPoint& nodePoint);
    // Relative to the anchor point instead of the lower-left corner.
    CCPoint convertToNodeSpaceAR(const CCPoint& worldPoint);
    CCPoint convertToWorldSpaceAR(const CCPoint& nodePoint);
    CCPoint convertTouchToNodeSpace(CCTouch* touch);
    CCPoint convertTouchToNodeSpaceAR(CCTouch* touch);

    // --- actions ---
    void setActionManager(CCActionManager* actionManager);
    CCActionManager* getActionManager() const { return m_pActionManager; }
    // Waits paused until the node runs when it is not running yet.
    CCAction* runAction(CCAction* action);
    void stopAllActions();
    void stopAction(CCAction* action);
    void stopActionByTag(int tag);
    CCAction* getActionByTag(int tag);
    unsigned int numberOfRunningActions();

    // --- scheduling ---
    void setScheduler(CCScheduler* scheduler);
    CCScheduler* getScheduler() const { return m_pScheduler; }
    bool isScheduled(SEL_SCHEDULE selector);
    // update(dt) every frame at priority 0; paused until the node runs.
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    void schedule(SEL_SCHEDULE selector);
    void schedule(SEL_SCHEDULE selector, float interval);
    void schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay);
    void scheduleOnce(SEL_SCHEDULE selector, float delay);
    void unschedule(SEL_SCHEDULE selector);
    void unscheduleAllSelectors();
    void resumeSchedulerAndActions();
    void pauseSchedulerAndActions();

protected:
    void markTransformDirty() { m_bTransformDirty = m_bInverseDirty = true; }
    // Inserts keeping (z order, arrival) order.
    void insertChild(CCNode* child, int zOrder);
    void detachChild(CCNode* child, bool cleanup);

    float m_fRotation;
    float m_fScaleX;
    float m_fScaleY;
    float m_fVertexZ;
    CCPoint m_obPosition;
    CCPoint m_obAnchorPointInPoints;
    CCPoint m_obAnchorPoint;
    CCSize m_obContentSize;

    CCAffineTransform m_sTransform;
    CCAffineTransform m_sInverse;
    CCAffineTransform m_sModelViewTransform;
    bool m_bTransformDirty;
    bool m_bInverseDirty;

    int m_nZOrder;
    unsigned int m_uOrderOfArrival;
    CCArray* m_pChildren;
    CCNode* m_pParent;
    int m_nTag;
    void* m_pUserData;
    CCObject* m_pUserObject;

    CCScheduler* m_pScheduler;
    CCActionManager* m_pActionManager;

    bool m_bRunning;
    bool m_bVisible;
    bool m_bIgnoreAnchorPointForPosition;
    // Set while the parent is taking the node off; a second removal from an onExit override is ignored.
    bool m_bDetaching;
};

}  // namespace cocos2d
