// Menus: which item a touch hits, the press and release zoom, activation, and the disabled colour.
#include <gtest/gtest.h>

#include <string>

#include "framework/menus/CCMenu.h"
#include "framework/menus/CCMenuItem.h"
#include "tests/framework_core/framework_fixture.h"

USING_NS_CC;
using fwtest::eventLog;

namespace {

// A label stand-in with the colour and text interfaces the items talk to.
class FakeLabel : public fwtest::TintableNode, public CCLabelProtocol {
public:
    // Sized as the test asks and autoreleased, so the item that takes it keeps it alive.
    static FakeLabel* create(float w, float h)
    {
        FakeLabel* label = new FakeLabel();
        label->setContentSize(CCSize(w, h));
        label->autorelease();
        return label;
    }
    void setString(const char* text) override
    {
        // Width is 10 points per character and the height is kept, so "abc" on a 50 x 20 label
        // gives 30 x 20.
        m_text = text;
        setContentSize(CCSize(10.0f * (float)m_text.size(), getContentSize().height));
    }
    const char* getString() override { return m_text.c_str(); }

private:
    std::string m_text;
};

class Clicks : public CCObject {
public:
    // The sender is the activated item; its tag identifies it in eventLog as "click <tag>".
    void onClick(CCObject* sender)
    {
        eventLog().push_back("click " + std::to_string(static_cast<CCNode*>(sender)->getTag()));
        // Removes the item's parent, the menu, with cleanup from inside the menu's own activation.
        if (removeMenuOnClick) static_cast<CCNode*>(sender)->getParent()->removeFromParentAndCleanup(true);
    }
    bool removeMenuOnClick = false;
};

class MenuTest : public fwtest::StageTest {
protected:
    void SetUp() override
    {
        StageTest::SetUp();
        // Each test uses this one touch, released in TearDown.
        touch = new CCTouch();
    }
    void TearDown() override
    {
        touch->release();
        StageTest::TearDown();
    }

    CCMenuItemLabel* item(int tag, float x, float y, float w = 100, float h = 40)
    {
        // Every item's callback goes to the fixture's clicks object.
        CCMenuItemLabel* i = CCMenuItemLabel::create(FakeLabel::create(w, h), &clicks, menu_selector(Clicks::onClick));
        i->setTag(tag);
        i->setPosition(CCPoint(x, y));
        return i;
    }
    CCMenu* menuWith(std::initializer_list<CCMenuItem*> items)
    {
        CCArray* array = CCArray::create();
        for (CCMenuItem* i : items) array->addObject(i);
        // Built with new and initWithArray, then autoreleased; the scene's addChild keeps it
        // alive.
        CCMenu* menu = new CCMenu();
        menu->initWithArray(array);
        menu->autorelease();
        // At (0, 0) item positions are the same as scene points, which the touch coordinates use.
        menu->setPosition(CCPoint(0, 0));
        scene->addChild(menu);
        return menu;
    }
    // Touches in GL points (origin bottom-left).
    void send(void (CCTouchDispatcher::*phase)(CCSet*, CCEvent*), float x, float y)
    {
        // 860 - y flips the GL y against the 860-point stage height for setTouchInfo, so the touch
        // lands at GL (x, y).
        touch->setTouchInfo(0, x, 860 - y);
        // A new autoreleased set per phase holds the one shared touch.
        CCSet* set = CCSet::create();
        set->addObject(touch);
        (director->getTouchDispatcher()->*phase)(set, nullptr);
    }
    void began(float x, float y) { send(&CCTouchDispatcher::touchesBegan, x, y); }
    void moved(float x, float y) { send(&CCTouchDispatcher::touchesMoved, x, y); }
    void ended(float x, float y) { send(&CCTouchDispatcher::touchesEnded, x, y); }
    void cancelled(float x, float y) { send(&CCTouchDispatcher::touchesCancelled, x, y); }

    Clicks clicks;
    CCTouch* touch = nullptr;
};

}  // namespace

TEST_F(MenuTest, InitWithArrayKeepsOrderTagsAndRegistersAtTheMenuPriority)
{
    // Items are given out of tag order to show the menu keeps the array order.
    CCMenu* menu = menuWith({item(3, 100, 100), item(1, 300, 100), item(2, 500, 100)});
    ASSERT_EQ(3u, menu->getChildrenCount());
    const int tags[] = {3, 1, 2};
    for (unsigned i = 0; i < 3; ++i) {
        CCNode* child = static_cast<CCNode*>(menu->getChildren()->objectAtIndex(i));
        EXPECT_EQ(tags[i], child->getTag());
        // Each child's z order equals its index in the array.
        EXPECT_EQ((int)i, child->getZOrder());
    }
    // The menu takes the 640 x 860 window size as its content size.
    EXPECT_EQ(CCSize(640, 860), menu->getContentSize());
    EXPECT_EQ(kCCMenuHandlerPriority, menu->getTouchPriority());
    EXPECT_TRUE(director->getTouchDispatcher()->isDelegateRegistered(menu));
    // The label is an untagged child of the item, anchored at its corner.
    CCNode* label = static_cast<CCMenuItemLabel*>(menu->getChildren()->objectAtIndex(0))->getLabel();
    EXPECT_EQ(kCCNodeTagInvalid, label->getTag());
    EXPECT_EQ(CCPoint(0, 0), label->getAnchorPoint());
}

TEST_F(MenuTest, HitTestFollowsScaleAndRotationAndSkipsCollapsedHiddenAndDisabledItems)
{
    CCMenuItemLabel* scaled = item(1, 200, 200);
    scaled->setScale(2.0f);  // 200 x 80 around (200, 200)
    CCMenuItemLabel* rotated = item(2, 500, 500);
    rotated->setRotation(90);  // 40 wide, 100 tall around (500, 500)
    CCMenuItemLabel* collapsed = item(3, 320, 700);
    collapsed->setScale(0);
    CCMenuItemLabel* hidden = item(4, 100, 800);
    hidden->setVisible(false);
    CCMenuItemLabel* disabled = item(5, 500, 800);
    disabled->setEnabled(false);
    CCMenu* menu = menuWith({scaled, rotated, collapsed, hidden, disabled});

    // Item 1 covers x 100..300, y 160..240; rotated item 2 covers x 480..520, y 450..550; the last
    // three points sit on the collapsed, hidden and disabled items and must hit nothing.
    const struct {
        float x, y;
        int tag;  // 0: nothing
    } cases[] = {
        {200, 200, 1}, {295, 235, 1}, {300, 240, 1} /* edge counts */, {305, 200, 0}, {200, 245, 0},
        {500, 545, 2}, {515, 500, 2}, {540, 500, 0}, {500, 560, 0},
        {320, 700, 0}, {100, 800, 0}, {500, 800, 0},
    };
    for (const auto& c : cases) {
        // Same y flip as send, but asks itemForTouch directly without the dispatcher.
        touch->setTouchInfo(0, c.x, 860 - c.y);
        CCMenuItem* hit = menu->itemForTouch(touch);
        EXPECT_EQ(c.tag, hit ? hit->getTag() : 0) << c.x << "," << c.y;
    }
}

TEST_F(MenuTest, PressZoomsReleaseRestoresAndActivatesOnlyOnTheItem)
{
    CCMenuItemLabel* a = item(1, 100, 100);
    CCMenuItemLabel* b = item(2, 400, 100);
    CCMenu* menu = menuWith({a, b});
    // A resting scale of 0.8 tells the zoomed scale, 0.8 x 1.2 = 0.96, apart from the unscaled
    // one.
    a->setScale(0.8f);

    began(100, 100);
    EXPECT_TRUE(a->isSelected());
    EXPECT_NE(nullptr, a->getActionByTag(kZoomActionTag));
    // Twenty frames let the zoom finish.
    frames(20);
    EXPECT_FLOAT_EQ(0.8f * 1.2f, a->getScale());

    // a zooms back to its resting 0.8 while b zooms from 1 to 1.2.
    moved(400, 100);  // onto the other item
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(b->isSelected());
    frames(20);
    EXPECT_FLOAT_EQ(0.8f, a->getScale());
    EXPECT_FLOAT_EQ(1.2f, b->getScale());

    moved(100, 100);
    frames(3);  // mid-zoom
    // Releasing on a while its zoom is only partly done must still give one activation and the
    // resting scale.
    ended(100, 100);
    EXPECT_EQ(std::vector<std::string>{"click 1"}, eventLog());
    EXPECT_FLOAT_EQ(0.8f, a->getScale()) << "activate stops the zoom and restores the resting scale";
    EXPECT_EQ(0u, a->numberOfRunningActions());
    EXPECT_EQ(kCCMenuStateWaiting, menu->getState());

    eventLog().clear();
    began(100, 100);
    // Leaving every item unselects a, so the release there activates nothing.
    moved(320, 500);  // off every item
    ended(320, 500);
    EXPECT_TRUE(eventLog().empty()) << "released away from the items";

    began(100, 100);
    // A cancel ends tracking with no activation and unselects the item.
    cancelled(100, 100);
    EXPECT_TRUE(eventLog().empty());
    EXPECT_FALSE(a->isSelected());
}

TEST_F(MenuTest, TouchesPassOnWhenNothingIsHitOrAnAncestorIsHidden)
{
    CCLayer* holder = CCLayer::create();
    scene->addChild(holder);
    CCArray* array = CCArray::create();
    array->addObject(item(1, 100, 100));
    // Made with createWithArray and placed under a layer, so only the layer's visibility changes
    // between touches.
    CCMenu* menu = CCMenu::createWithArray(array);
    menu->setPosition(CCPoint(0, 0));
    holder->addChild(menu);

    // A touch on no item is not claimed, so the menu stays waiting.
    began(600, 600);
    EXPECT_EQ(kCCMenuStateWaiting, menu->getState());
    holder->setVisible(false);
    // With an ancestor hidden the touch is passed on although it lands on the item.
    began(100, 100);
    EXPECT_EQ(kCCMenuStateWaiting, menu->getState());
    holder->setVisible(true);
    began(100, 100);
    EXPECT_EQ(kCCMenuStateTrackingTouch, menu->getState());
    ended(100, 100);
    EXPECT_EQ(std::vector<std::string>{"click 1"}, eventLog());
}

TEST_F(MenuTest, DisabledItemsTurnGreyAndGetTheirColourBack)
{
    CCMenuItemLabel* a = item(1, 100, 100);
    a->setColor(ccc3(10, 200, 30));
    a->setEnabled(false);
    // Disabling keeps a copy of the colour and shows grey (126, 126, 126).
    EXPECT_EQ(ccc3(126, 126, 126), a->getColor());
    a->setEnabled(false);  // no second backup of the grey
    a->setEnabled(true);
    EXPECT_EQ(ccc3(10, 200, 30), a->getColor());

    a->setOpacity(90);
    // The label is a FakeLabel, which stores the opacity it receives.
    EXPECT_EQ(90, static_cast<FakeLabel*>(a->getLabel())->getOpacity()) << "opacity goes to the label";
    menuWith({a});
    // Disabled while in a menu, the item gives no click for a touch on it.
    a->setEnabled(false);
    began(100, 100);
    ended(100, 100);
    EXPECT_TRUE(eventLog().empty());
}

TEST_F(MenuTest, SetStringAndSetLabelResizeTheItem)
{
    CCMenuItemLabel* a = item(1, 100, 100, 50, 20);
    a->setString("abc");
    EXPECT_EQ(CCSize(30, 20), a->getContentSize());
    FakeLabel* replacement = FakeLabel::create(70, 25);
    CCNode* old = a->getLabel();
    // Retained so the old label survives setLabel's removal and its parent can be read.
    old->retain();
    a->setLabel(replacement);
    EXPECT_EQ(nullptr, old->getParent());
    // The item takes the new label's size; a child count of one shows the old label is gone.
    EXPECT_EQ(CCSize(70, 25), a->getContentSize());
    EXPECT_EQ(1u, a->getChildrenCount());
    old->release();
}

TEST_F(MenuTest, AClickMayRemoveItsOwnMenu)
{
    CCMenu* menu = menuWith({item(7, 100, 100)});
    (void)menu;
    clicks.removeMenuOnClick = true;
    began(100, 100);
    ended(100, 100);
    EXPECT_EQ(std::vector<std::string>{"click 7"}, eventLog());
    // The menu is off the scene right after the click; the frame afterwards steps the scene with
    // it removed.
    EXPECT_EQ(0u, scene->getChildrenCount());
    frame();
}

TEST_F(MenuTest, LeavingTheStageOrRemovingTheTrackedItemDropsTheTracking)
{
    CCMenuItemLabel* a = item(1, 100, 100);
    CCMenu* menu = menuWith({a});
    began(100, 100);
    // Removing the tracked item clears the selection, so the later release activates nothing.
    menu->removeChild(a, true);
    EXPECT_EQ(nullptr, menu->getSelectedItem());
    ended(100, 100);
    EXPECT_TRUE(eventLog().empty());

    CCMenuItemLabel* b = item(2, 100, 100);
    menu->addChild(b);
    began(100, 100);
    // Retained so the menu outlives its removal from the scene while its state is checked.
    menu->retain();
    scene->removeChild(menu, true);
    EXPECT_FALSE(b->isSelected());
    // Leaving the stage unselects the tracked item and returns the menu to waiting.
    EXPECT_EQ(kCCMenuStateWaiting, menu->getState());
    menu->release();
}

TEST_F(MenuTest, FontItemsTakeTheDefaultsOfTheirTime)
{
    EXPECT_EQ(32u, CCMenuItemFont::fontSize()) << "until first set";
    // The old name and kCCItemSize are put back at the end so later tests start from the defaults.
    const std::string oldName = CCMenuItemFont::fontName();
    CCMenuItemFont::setFontSize(20);
    CCMenuItemFont::setFontName("DejaVu Sans");
    CCMenuItemFont* a = CCMenuItemFont::create("Play", &clicks, menu_selector(Clicks::onClick));
    ASSERT_NE(a, nullptr);
    // The item reads the class-wide size and name when it is created.
    EXPECT_EQ(20u, a->fontSizeObj());
    EXPECT_STREQ("DejaVu Sans", a->fontNameObj());
    CCMenuItemFont::setFontSize(40);
    EXPECT_EQ(20u, a->fontSizeObj()) << "items keep the size they were made with";
    // The item's content size follows its label's.
    EXPECT_EQ(a->getLabel()->getContentSize(), a->getContentSize());
    EXPECT_NE(nullptr, dynamic_cast<CCLabelProtocol*>(a->getLabel()));
    CCMenuItemFont::setFontSize(kCCItemSize);
    CCMenuItemFont::setFontName(oldName.c_str());
}
