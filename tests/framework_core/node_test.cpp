#include <gtest/gtest.h>

#include "tests/framework_core/framework_fixture.h"

USING_NS_CC;
using fwtest::eventLog;

namespace {

class NodeTest : public fwtest::StageTest {
};

std::vector<int> tagsOf(CCNode* parent)
{
    std::vector<int> tags;
    CCObject* child = nullptr;
    CCARRAY_FOREACH(parent->getChildren(), child) tags.push_back(static_cast<CCNode*>(child)->getTag());
    return tags;
}

TEST_F(NodeTest, ChildrenStaySortedByZThenArrival)
{
    CCNode* parent = CCNode::create();
    const int zs[] = {0, -1, 2, 0, -1, 1};
    for (int i = 0; i < 6; ++i) parent->addChild(CCNode::create(), zs[i], i);
    EXPECT_EQ((std::vector<int>{1, 4, 0, 3, 5, 2}), tagsOf(parent));

    // A reordered child goes behind its new equals.
    parent->reorderChild(parent->getChildByTag(0), 0);
    EXPECT_EQ((std::vector<int>{1, 4, 3, 0, 5, 2}), tagsOf(parent));
    parent->reorderChild(parent->getChildByTag(2), -1);
    EXPECT_EQ((std::vector<int>{1, 4, 2, 3, 0, 5}), tagsOf(parent));

    // The plain form keeps the child's own z order and tag.
    CCNode* plain = CCNode::create();
    EXPECT_EQ(kCCNodeTagInvalid, plain->getTag());
    parent->addChild(plain);
    EXPECT_EQ(0, plain->getZOrder());
    EXPECT_EQ((std::vector<int>{1, 4, 2, 3, 0, -1, 5}), tagsOf(parent));
}

TEST_F(NodeTest, TagLookupsFindTheFirstChildInOrder)
{
    CCNode* parent = CCNode::create();
    CCNode* back = CCNode::create();
    CCNode* front = CCNode::create();
    parent->addChild(front, 5, 7);
    parent->addChild(back, 1, 7);
    EXPECT_EQ(back, parent->getChildByTag(7));
    parent->removeChildByTag(7, true);
    EXPECT_EQ(1u, parent->getChildrenCount());
    EXPECT_EQ(front, parent->getChildByTag(7));
    EXPECT_EQ(nullptr, parent->getChildByTag(8));
}

// A node that scales about its centre but is placed by its corner, like a layer.
TEST_F(NodeTest, ConvertToNodeSpaceUndoesEveryAncestor)
{
    CCLayer* content = CCLayer::create();  // 640 x 860, anchor centre, placed by its corner
    content->setScale(0.5f);
    content->setPosition(ccp(100, 0));
    scene->addChild(content);
    CCNode* child = CCNode::create();
    child->setContentSize(CCSize(100, 50));
    child->setAnchorPoint(ccp(0.5f, 0.5f));
    child->setPosition(ccp(320, 430));
    child->setRotation(90);
    content->addChild(child);

    // The layer's centre stays put under scaling: (320 + 100, 430) in the world.
    const CCPoint centre = content->convertToWorldSpace(ccp(320, 430));
    EXPECT_NEAR(420, centre.x, 1e-3);
    EXPECT_NEAR(430, centre.y, 1e-3);
    EXPECT_NEAR(320, content->convertToNodeSpace(ccp(420, 430)).x, 1e-3);

    // The child's centre (50, 25) is at the layer point (320, 430); rotating 90 degrees clockwise maps its
    // local +x to the layer's -y.
    const CCPoint inChild = child->convertToNodeSpace(content->convertToWorldSpace(ccp(320, 430 - 10)));
    EXPECT_NEAR(60, inChild.x, 1e-3);
    EXPECT_NEAR(25, inChild.y, 1e-3);
    const CCPoint roundTrip = child->convertToNodeSpace(child->convertToWorldSpace(ccp(3, 4)));
    EXPECT_NEAR(3, roundTrip.x, 1e-3);
    EXPECT_NEAR(4, roundTrip.y, 1e-3);

    // A scale of 0 leaves nothing that a point could hit.
    child->setScale(0);
    const CCPoint none = child->convertToNodeSpace(ccp(420, 430));
    EXPECT_FALSE(CCRect(0, 0, 100, 50).containsPoint(none));
    EXPECT_FLOAT_EQ(0.0f, child->getScale());
}

TEST_F(NodeTest, UnevenScaleReadsTheXScale)
{
    CCNode* node = CCNode::create();
    node->setScaleX(5);
    node->setScaleY(2);
    EXPECT_FLOAT_EQ(5, node->getScale());
}

class LifecycleNode : public fwtest::LifecycleLogger<CCNode> {
public:
    using LifecycleLogger::LifecycleLogger;
    static LifecycleNode* create(const char* name) { return fwtest::createLogger<LifecycleNode>(name); }
};

TEST_F(NodeTest, EnterAndExitRunTopDownOncePerStageVisit)
{
    LifecycleNode* parent = LifecycleNode::create("p");
    parent->addChild(LifecycleNode::create("c"));
    scene->addChild(parent);
    EXPECT_EQ((std::vector<std::string>{"p.enter", "c.enter"}), eventLog());
    EXPECT_TRUE(parent->isRunning());

    eventLog().clear();
    parent->retain();
    parent->removeFromParentAndCleanup(false);
    EXPECT_EQ((std::vector<std::string>{"p.exit", "c.exit"}), eventLog());
    eventLog().clear();
    scene->addChild(parent);
    parent->removeFromParentAndCleanup(true);
    EXPECT_EQ((std::vector<std::string>{"p.enter", "c.enter", "p.exit", "c.exit", "p.cleanup", "c.cleanup"}),
              eventLog());
    parent->release();
}

// An onExit that removes its own node again must not run the exit twice or free the node early.
class SelfRemovingOnExit : public CCNode {
public:
    int exits = 0;
    void onExit() override
    {
        ++exits;
        removeFromParentAndCleanup(true);
        CCNode::onExit();
    }
};

TEST_F(NodeTest, RemovingItselfFromOnExitIsSafe)
{
    SelfRemovingOnExit* node = new SelfRemovingOnExit();
    scene->addChild(node);
    node->release();
    node->retain();
    scene->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(1, node->exits);
    EXPECT_EQ(nullptr, node->getParent());
    EXPECT_EQ(0u, scene->getChildrenCount());
    node->release();
}

TEST_F(NodeTest, UserObjectIsRetainedAndReleased)
{
    CCNode* node = new CCNode();
    CCObject* payload = new CCObject();
    node->setUserObject(payload);
    EXPECT_EQ(2u, payload->retainCount());
    node->release();
    EXPECT_EQ(1u, payload->retainCount());
    payload->release();
}

}  // namespace
