/*
 * Implements the scene-graph node. Children live in a CCArray kept sorted by z order and then
 * arrival. Lifecycle walks iterate a retained snapshot and skip children that have since left. The
 * local transform and its inverse are cached behind dirty flags, which every geometry setter
 * raises. Actions and schedules go to the director's shared action manager and scheduler, both
 * retained by each node. Work added while the node is not running starts paused, and onEnter and
 * onExit resume or pause it.
 */
#include "framework/nodes/CCNode.h"

#include <cmath>
#include <vector>

#include "framework/actions/CCAction.h"
#include "framework/director/CCActionManager.h"
#include "framework/director/CCDirector.h"
#include "framework/director/CCScheduler.h"
#include "framework/input/CCTouch.h"

namespace cocos2d {

namespace {
// Shared by every node; each insertion takes the next value, so a higher number means a later
// arrival.
unsigned int s_globalOrderOfArrival = 0;

// The children as they were when a lifecycle walk began, kept alive for the walk: callbacks may add, remove
// or destroy children meanwhile.
class ChildrenSnapshot {
public:
    explicit ChildrenSnapshot(const CCArray* children)
    {
        if (!children) return;
        m_nodes.reserve(children->count());
        for (CCObject* child : children->data()) {
            // Retained so a callback that removes or destroys a child cannot free it mid-walk.
            child->retain();
            m_nodes.push_back(static_cast<CCNode*>(child));
        }
    }
    ChildrenSnapshot(const ChildrenSnapshot&) = delete;
    ChildrenSnapshot& operator=(const ChildrenSnapshot&) = delete;
    ~ChildrenSnapshot()
    {
        for (CCNode* node : m_nodes) node->release();
    }
    const std::vector<CCNode*>& nodes() const { return m_nodes; }

private:
    std::vector<CCNode*> m_nodes;
};
}  // namespace

CCNode::CCNode()
    : m_fRotation(0),
      m_fScaleX(1),
      m_fScaleY(1),
      m_fVertexZ(0),
      m_sTransform(CCAffineTransformIdentity),
      m_sInverse(CCAffineTransformIdentity),
      m_sModelViewTransform(CCAffineTransformIdentity),
      m_bTransformDirty(true),
      m_bInverseDirty(true),
      m_nZOrder(0),
      m_uOrderOfArrival(0),
      m_pChildren(nullptr),
      m_pParent(nullptr),
      m_nTag(kCCNodeTagInvalid),
      m_pUserData(nullptr),
      m_pUserObject(nullptr),
      m_pScheduler(nullptr),
      m_pActionManager(nullptr),
      m_bRunning(false),
      m_bVisible(true),
      m_bIgnoreAnchorPointForPosition(false),
      m_bDetaching(false)
{
    CCDirector* director = CCDirector::sharedDirector();
    // Requires the director to exist; every node shares its scheduler and action manager.
    m_pScheduler = director->getScheduler();
    m_pScheduler->retain();
    m_pActionManager = director->getActionManager();
    m_pActionManager->retain();
}

CCNode::~CCNode()
{
    CC_SAFE_RELEASE(m_pUserObject);
    if (m_pChildren) {
        // Children that outlive this node must not keep a parent pointer to it.
        for (CCObject* child : m_pChildren->data()) static_cast<CCNode*>(child)->m_pParent = nullptr;
        m_pChildren->release();
    }
    m_pActionManager->release();
    m_pScheduler->release();
}

CCNode* CCNode::create()
{
    CCNode* node = new CCNode();
    node->autorelease();
    return node;
}

// --- geometry ---

void CCNode::setPosition(const CCPoint& position)
{
    m_obPosition = position;
    markTransformDirty();
}

void CCNode::getPosition(float* x, float* y) const
{
    if (x) *x = m_obPosition.x;
    if (y) *y = m_obPosition.y;
}

void CCNode::setAnchorPoint(const CCPoint& anchorPoint)
{
    if (anchorPoint == m_obAnchorPoint) return;
    m_obAnchorPoint = anchorPoint;
    // Kept in points for the transform: size (40, 20) and anchor (0.5, 0.5) give (20, 10).
    m_obAnchorPointInPoints =
        CCPoint(m_obContentSize.width * anchorPoint.x, m_obContentSize.height * anchorPoint.y);
    markTransformDirty();
}

void CCNode::setContentSize(const CCSize& size)
{
    if (size == m_obContentSize) return;
    m_obContentSize = size;
    // The anchor in points depends on the size, so it is recomputed here too.
    m_obAnchorPointInPoints = CCPoint(size.width * m_obAnchorPoint.x, size.height * m_obAnchorPoint.y);
    markTransformDirty();
}

void CCNode::ignoreAnchorPointForPosition(bool ignore)
{
    if (ignore == m_bIgnoreAnchorPointForPosition) return;
    m_bIgnoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

void CCNode::setScale(float scale)
{
    m_fScaleX = m_fScaleY = scale;
    markTransformDirty();
}

void CCNode::setScaleX(float scaleX)
{
    m_fScaleX = scaleX;
    markTransformDirty();
}

void CCNode::setScaleY(float scaleY)
{
    m_fScaleY = scaleY;
    markTransformDirty();
}

void CCNode::setRotation(float rotation)
{
    m_fRotation = rotation;
    markTransformDirty();
}

CCRect CCNode::boundingBox()
{
    // The content rectangle from (0, 0) pushed through the local transform, so rotation and scale
    // widen it.
    return CCRectApplyAffineTransform(CCRect(0, 0, m_obContentSize.width, m_obContentSize.height),
                                      nodeToParentTransform());
}

// --- tree ---

void CCNode::addChild(CCNode* child) { if (child) addChild(child, child->m_nZOrder, child->m_nTag); }

void CCNode::addChild(CCNode* child, int zOrder) { if (child) addChild(child, zOrder, child->m_nTag); }

void CCNode::addChild(CCNode* child, int zOrder, int tag)
{
    if (!child) return;
    // A node has one parent; a child of another parent is refused.
    if (child->m_pParent) {
        CCAssert(false, "the child already has a parent");
        return;
    }
    // Created on the first child.
    if (!m_pChildren) m_pChildren = new CCArray();
    insertChild(child, zOrder);
    child->m_nTag = tag;
    child->setParent(this);
    // Adding to a running node enters the child and finishes its transition at once.
    if (m_bRunning) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void CCNode::insertChild(CCNode* child, int zOrder)
{
    const std::vector<CCObject*>& children = m_pChildren->data();
    // After every child of the same or lower z: equal z keeps the order of arrival.
    unsigned int position = (unsigned int)children.size();
    while (position > 0 && static_cast<CCNode*>(children[position - 1])->m_nZOrder > zOrder) --position;
    child->m_nZOrder = zOrder;
    // Reinserting during reorderChild also gives a new arrival number.
    child->m_uOrderOfArrival = ++s_globalOrderOfArrival;
    m_pChildren->insertObject(child, position);
}

CCNode* CCNode::getChildByTag(int tag) const
{
    if (!m_pChildren) return nullptr;
    for (CCObject* object : m_pChildren->data()) {
        CCNode* child = static_cast<CCNode*>(object);
        if (child->m_nTag == tag) return child;
    }
    return nullptr;
}

void CCNode::removeFromParentAndCleanup(bool cleanup)
{
    if (m_pParent) m_pParent->removeChild(this, cleanup);
}

void CCNode::removeChild(CCNode* child, bool cleanup)
{
    // Ignores nodes that are not this node's children and children already being detached.
    if (!child || !m_pChildren || child->m_pParent != this || child->m_bDetaching) return;
    detachChild(child, cleanup);
}

void CCNode::removeChildByTag(int tag, bool cleanup)
{
    if (CCNode* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void CCNode::detachChild(CCNode* child, bool cleanup)
{
    // Held for the whole detach: onExit overrides may remove the child themselves, or drop other references.
    child->retain();
    child->m_bDetaching = true;
    // Exit callbacks run only when both parent and child are running: transition start first, then
    // exit.
    if (m_bRunning && child->m_bRunning) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Cleanup happens while the child is still attached, so it still sees its parent.
    if (cleanup) child->cleanup();
    // Only if the child is still attached here after the callbacks.
    if (child->m_pParent == this) {
        child->setParent(nullptr);
        m_pChildren->removeObject(child);
    }
    child->m_bDetaching = false;
    child->release();
}

void CCNode::removeAllChildrenWithCleanup(bool cleanup)
{
    if (!m_pChildren) return;
    // Detaching changes m_pChildren, so the loop walks a retained copy.
    ChildrenSnapshot snapshot(m_pChildren);
    for (CCNode* child : snapshot.nodes()) {
        if (child->m_pParent == this && !child->m_bDetaching) detachChild(child, cleanup);
    }
}

void CCNode::reorderChild(CCNode* child, int zOrder)
{
    if (!child || child->m_pParent != this || !m_pChildren) return;
    // Removed without a release because the insert below retains again. With an existing z of 0,
    // it lands after the other zeros.
    m_pChildren->removeObject(child, false);
    insertChild(child, zOrder);
    child->release();  // insertChild retained it again
}

void CCNode::setZOrder(int zOrder)
{
    // Going through the parent keeps the children array sorted; a node without a parent just
    // stores the value.
    if (m_pParent) m_pParent->reorderChild(this, zOrder);
    else m_nZOrder = zOrder;
}

void CCNode::setUserObject(CCObject* userObject)
{
    // Retaining before releasing keeps the object alive when the same object is set again.
    CC_SAFE_RETAIN(userObject);
    CC_SAFE_RELEASE(m_pUserObject);
    m_pUserObject = userObject;
}

// --- stage lifecycle ---

void CCNode::onEnter()
{
    {
        ChildrenSnapshot snapshot(m_pChildren);
        for (CCNode* child : snapshot.nodes()) {
            // Children enter before this node starts running; one already running is not entered
            // twice.
            if (child->m_pParent == this && !child->m_bRunning) child->onEnter();
        }
    }
    // Resumes the node's paused updates and actions, then marks it running.
    resumeSchedulerAndActions();
    m_bRunning = true;
}

void CCNode::onEnterTransitionDidFinish()
{
    ChildrenSnapshot snapshot(m_pChildren);
    for (CCNode* child : snapshot.nodes()) {
        if (child->m_pParent == this) child->onEnterTransitionDidFinish();
    }
}

void CCNode::onExitTransitionDidStart()
{
    ChildrenSnapshot snapshot(m_pChildren);
    for (CCNode* child : snapshot.nodes()) {
        if (child->m_pParent == this) child->onExitTransitionDidStart();
    }
}

void CCNode::onExit()
{
    // This node pauses and stops running before its children exit, the reverse of onEnter.
    pauseSchedulerAndActions();
    m_bRunning = false;
    ChildrenSnapshot snapshot(m_pChildren);
    for (CCNode* child : snapshot.nodes()) {
        // Only children that are still running are exited.
        if (child->m_pParent == this && child->m_bRunning) child->onExit();
    }
}

void CCNode::cleanup()
{
    // This node's actions and schedules stop first, then each child that is still attached is
    // cleaned up.
    stopAllActions();
    unscheduleAllSelectors();
    ChildrenSnapshot snapshot(m_pChildren);
    for (CCNode* child : snapshot.nodes()) {
        if (child->m_pParent == this) child->cleanup();
    }
}

// --- drawing ---

void CCNode::transform()
{
    // Depends on the parent's transform() having run earlier in the same visit; a root uses its
    // local transform.
    m_sModelViewTransform = m_pParent ? CCAffineTransformConcat(nodeToParentTransform(), m_pParent->m_sModelViewTransform)
                                      : nodeToParentTransform();
}

void CCNode::visit()
{
    // An invisible node hides its whole subtree.
    if (!m_bVisible) return;
    transform();
    const unsigned int count = m_pChildren ? m_pChildren->count() : 0;
    unsigned int i = 0;
    for (; i < count; ++i) {
        CCNode* child = static_cast<CCNode*>(m_pChildren->objectAtIndex(i));
        // Children are sorted, so the negative z children come first and are drawn behind this
        // node.
        if (child->m_nZOrder >= 0) break;
        child->visit();
    }
    draw();
    // Children with z 0 or more are drawn over this node.
    for (; i < count; ++i) static_cast<CCNode*>(m_pChildren->objectAtIndex(i))->visit();
}

// --- transforms ---

CCAffineTransform CCNode::nodeToParentTransform()
{
    // Cached until a setter calls markTransformDirty.
    if (!m_bTransformDirty) return m_sTransform;
    float x = m_obPosition.x;
    float y = m_obPosition.y;
    if (m_bIgnoreAnchorPointForPosition) {
        // Shifting by the anchor in points puts the lower-left corner, not the anchor, at the
        // position.
        x += m_obAnchorPointInPoints.x;
        y += m_obAnchorPointInPoints.y;
    }
    float c = 1, s = 0;
    if (m_fRotation != 0) {
        // Clockwise degrees on screen are a negative angle in GL space.
        const float radians = -CC_DEGREES_TO_RADIANS(m_fRotation);
        c = std::cos(radians);
        s = std::sin(radians);
    }
    const float a = c * m_fScaleX, b = s * m_fScaleX, cc = -s * m_fScaleY, d = c * m_fScaleY;
    const float ax = m_obAnchorPointInPoints.x, ay = m_obAnchorPointInPoints.y;
    // The translation maps the anchor onto the position. With position (100, 50), anchor (20, 10)
    // and scale 2, it is (60, 30), and the anchor lands at (40 + 60, 20 + 30) = (100, 50).
    m_sTransform = CCAffineTransform{a, b, cc, d, x - a * ax - cc * ay, y - b * ax - d * ay};
    m_bTransformDirty = false;
    return m_sTransform;
}

CCAffineTransform CCNode::parentToNodeTransform()
{
    // Building the local transform clears only its own flag, so the inverse keeps its own flag.
    if (m_bInverseDirty || m_bTransformDirty) {
        m_sInverse = CCAffineTransformInvert(nodeToParentTransform());
        m_bInverseDirty = false;
    }
    return m_sInverse;
}

CCAffineTransform CCNode::nodeToWorldTransform()
{
    CCAffineTransform t = nodeToParentTransform();
    // Walks up to the root on every call; nothing is cached.
    for (CCNode* p = m_pParent; p; p = p->m_pParent) t = CCAffineTransformConcat(t, p->nodeToParentTransform());
    return t;
}

CCAffineTransform CCNode::worldToNodeTransform() { return CCAffineTransformInvert(nodeToWorldTransform()); }

CCPoint CCNode::convertToNodeSpace(const CCPoint& worldPoint)
{
    return CCPointApplyAffineTransform(worldPoint, worldToNodeTransform());
}

CCPoint CCNode::convertToWorldSpace(const CCPoint& nodePoint)
{
    return CCPointApplyAffineTransform(nodePoint, nodeToWorldTransform());
}

CCPoint CCNode::convertToNodeSpaceAR(const CCPoint& worldPoint)
{
    // Subtracting the anchor in points makes the result relative to the anchor.
    return convertToNodeSpace(worldPoint) - m_obAnchorPointInPoints;
}

CCPoint CCNode::convertToWorldSpaceAR(const CCPoint& nodePoint)
{
    return convertToWorldSpace(nodePoint + m_obAnchorPointInPoints);
}

// Uses the touch's location as the world point.
CCPoint CCNode::convertTouchToNodeSpace(CCTouch* touch) { return convertToNodeSpace(touch->getLocation()); }

CCPoint CCNode::convertTouchToNodeSpaceAR(CCTouch* touch) { return convertToNodeSpaceAR(touch->getLocation()); }

// --- actions ---

void CCNode::setActionManager(CCActionManager* actionManager)
{
    // A null or identical manager is ignored; actions are stopped on the old manager before it is
    // dropped.
    if (!actionManager || actionManager == m_pActionManager) return;
    stopAllActions();
    actionManager->retain();
    m_pActionManager->release();
    m_pActionManager = actionManager;
}

CCAction* CCNode::runAction(CCAction* action)
{
    if (!action) return nullptr;
    // Actions start paused when the node is not running and resume in onEnter.
    m_pActionManager->addAction(action, this, !m_bRunning);
    return action;
}

void CCNode::stopAllActions() { m_pActionManager->removeAllActionsFromTarget(this); }

void CCNode::stopAction(CCAction* action) { m_pActionManager->removeAction(action); }

// The tag is passed as unsigned.
void CCNode::stopActionByTag(int tag) { m_pActionManager->removeActionByTag((unsigned int)tag, this); }

CCAction* CCNode::getActionByTag(int tag) { return m_pActionManager->getActionByTag((unsigned int)tag, this); }

unsigned int CCNode::numberOfRunningActions() { return m_pActionManager->numberOfRunningActionsInTarget(this); }

// --- scheduling ---

void CCNode::setScheduler(CCScheduler* scheduler)
{
    // Schedules are removed from the old scheduler before it is released.
    if (!scheduler || scheduler == m_pScheduler) return;
    unscheduleAllSelectors();
    scheduler->retain();
    m_pScheduler->release();
    m_pScheduler = scheduler;
}

bool CCNode::isScheduled(SEL_SCHEDULE selector) { return m_pScheduler->isSelectorScheduled(selector, this); }

void CCNode::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void CCNode::scheduleUpdateWithPriority(int priority)
{
    // Paused until the node runs.
    m_pScheduler->scheduleUpdateForTarget(this, priority, !m_bRunning);
}

void CCNode::unscheduleUpdate() { m_pScheduler->unscheduleUpdateForTarget(this); }

void CCNode::schedule(SEL_SCHEDULE selector) { schedule(selector, 0.0f); }

void CCNode::schedule(SEL_SCHEDULE selector, float interval)
{
    // Repeats forever with no delay.
    schedule(selector, interval, CCScheduler::kRepeatForever, 0.0f);
}

void CCNode::schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay)
{
    m_pScheduler->scheduleSelector(selector, this, interval, repeat, delay, !m_bRunning);
}

void CCNode::scheduleOnce(SEL_SCHEDULE selector, float delay) { schedule(selector, 0.0f, 0, delay); }

void CCNode::unschedule(SEL_SCHEDULE selector) { m_pScheduler->unscheduleSelector(selector, this); }

void CCNode::unscheduleAllSelectors() { m_pScheduler->unscheduleAllForTarget(this); }

void CCNode::resumeSchedulerAndActions()
{
    m_pScheduler->resumeTarget(this);
    m_pActionManager->resumeTarget(this);
}

void CCNode::pauseSchedulerAndActions()
{
    // Pauses both schedules and actions, which resumeSchedulerAndActions undoes.
    m_pScheduler->pauseTarget(this);
    m_pActionManager->pauseTarget(this);
}

}  // namespace cocos2d
