/*
 * Exercises the stage's input routing: targeted and standard touch delegates, keypad delegates and
 * the IME dispatcher. Layers built here write what reaches them into the shared event log, and
 * each test compares that log with the order it expects. A MouseView turns presses and releases
 * into the view's touch handling, which feeds the director's touch dispatcher. Tests on InputTest
 * start with a running scene, so a layer registers when it is added. The IME test has no fixture,
 * so it clears the log itself.
 */
#include <gtest/gtest.h>

#include "tests/framework_core/framework_fixture.h"

USING_NS_CC;
using fwtest::eventLog;

namespace {

class InputTest : public fwtest::StageTest {
protected:
    // Both accessors go through the director on every call rather than caching a pointer.
    CCTouchDispatcher* touches() { return director->getTouchDispatcher(); }
    CCKeypadDispatcher* keypad() { return director->getKeypadDispatcher(); }
};

// A one-by-one layer that logs what reaches it.
class TouchLayer : public CCLayer {
public:
    // The priority and swallow flag are set before the layer enters the scene, because
    // registerWithTouchDispatcher reads them at that point; setTouchEnabled alone does not
    // register a layer that is not yet running.
    static TouchLayer* create(const std::string& name, int priority, bool claims, bool swallows)
    {
        TouchLayer* layer = new TouchLayer();
        layer->init();
        layer->m_name = name;
        layer->m_priority = priority;
        layer->m_claims = claims;
        layer->m_swallows = swallows;
        layer->setTouchMode(kCCTouchesOneByOne);
        layer->setTouchEnabled(true);
        layer->autorelease();
        return layer;
    }
    // Replaces the default registration so the layer becomes a targeted delegate with its own
    // priority and swallow flag.
    void registerWithTouchDispatcher() override
    {
        CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, m_priority, m_swallows);
    }
    // The return value is the claim: only a layer that returns true hears moved, ended or
    // cancelled for this touch. The optional add and self-removal let tests change the tree in the
    // middle of a dispatch.
    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override
    {
        eventLog().push_back(m_name + ".began");
        lastLocation = touch->getLocation();
        lastEvent = event;
        if (addOnBegan) getParent()->addChild(addOnBegan);
        if (removeSelfOnBegan) removeFromParentAndCleanup(true);
        return m_claims;
    }
    void ccTouchMoved(CCTouch*, CCEvent*) override { eventLog().push_back(m_name + ".moved"); }
    void ccTouchEnded(CCTouch*, CCEvent*) override { eventLog().push_back(m_name + ".ended"); }
    void ccTouchCancelled(CCTouch*, CCEvent*) override { eventLog().push_back(m_name + ".cancelled"); }

    CCPoint lastLocation;
    // Starts non-null so that a later nullptr check proves the dispatcher really passed no event.
    CCEvent* lastEvent = reinterpret_cast<CCEvent*>(1);
    bool removeSelfOnBegan = false;
    CCNode* addOnBegan = nullptr;

private:
    std::string m_name;
    int m_priority = 0;
    bool m_claims = false;
    bool m_swallows = false;
};

// A standard (all-at-once) receiver of whatever touches are left over.
class Leftovers : public CCLayer {
public:
    // No touch mode is set, so the layer registers as a standard delegate and receives touches as
    // a set.
    static Leftovers* create()
    {
        Leftovers* layer = new Leftovers();
        layer->init();
        layer->setTouchEnabled(true);
        layer->autorelease();
        return layer;
    }
    // The set size is logged, so "std.began1" means exactly one touch was left over.
    void ccTouchesBegan(CCSet* set, CCEvent*) override { eventLog().push_back("std.began" + std::to_string(set->count())); }
    void ccTouchesEnded(CCSet* set, CCEvent*) override { eventLog().push_back("std.ended" + std::to_string(set->count())); }
};

// The frame matches the 640 x 860 window, so view points map to GL points with only the y axis
// flipped.
class MouseView : public CCEGLViewProtocol {
public:
    MouseView() { setFrameSize(640, 860); }
    void end() override {}
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override {}
    void setIMEKeyboardState(bool) override {}
    void press(float x, float y)
    {
        // Press and release both use touch id 0, so a release ends the touch that the earlier
        // press began.
        int id = 0;
        handleTouchesBegin(1, &id, &x, &y);
    }
    void release(float x, float y)
    {
        int id = 0;
        handleTouchesEnd(1, &id, &x, &y);
    }
};

// Lower priority is asked first: e at -138, b at -10, the two zeros with c (added later) before a,
// then d at 5. No layer claims, so all five are asked.
TEST_F(InputTest, TargetedDelegatesAreAskedByPriorityNewestFirstAmongEquals)
{
    struct Entry {
        const char* name;
        int priority;
    };
    const Entry entries[] = {{"a", 0}, {"b", -10}, {"c", 0}, {"d", 5}, {"e", -138}};
    for (const Entry& e : entries) scene->addChild(TouchLayer::create(e.name, e.priority, false, false));
    MouseView view;
    view.setTouchDelegate(touches());
    view.press(5, 5);
    EXPECT_EQ((std::vector<std::string>{"e.began", "b.began", "c.began", "a.began", "d.began"}), eventLog());
}

// The menu is created here but only added to the scene in the second part.
TEST_F(InputTest, ClaimedButNotSwallowedTouchesReachLaterDelegates)
{
    TouchLayer* menu = TouchLayer::create("menu", -128, true, true);
    TouchLayer* layer = TouchLayer::create("layer", -123, true, false);
    TouchLayer* game = TouchLayer::create("game", 0, true, true);
    TouchLayer* below = TouchLayer::create("below", 5, true, true);
    Leftovers* standard = Leftovers::create();
    scene->addChild(layer);
    scene->addChild(game);
    scene->addChild(below);
    scene->addChild(standard);
    MouseView view;
    view.setTouchDelegate(touches());
    // The layer claims without swallowing, so game is still asked; game swallows, so below and the
    // standard layer never hear the touch. The ended events go to the claimers in the same order.
    view.press(10, 60);
    view.release(10, 60);
    EXPECT_EQ((std::vector<std::string>{"layer.began", "game.began", "layer.ended", "game.ended"}), eventLog());
    EXPECT_FLOAT_EQ(10, game->lastLocation.x);
    EXPECT_FLOAT_EQ(800, game->lastLocation.y);  // view y down, GL y up
    // The view hands the dispatcher no event object.
    EXPECT_EQ(nullptr, game->lastEvent);

    // A claim that is not kept leaves the touch for the standard delegates.
    scene->addChild(menu);
    // Removing with cleanup unregisters the delegates, leaving the menu, the passive layer and the
    // standard layer.
    scene->removeChild(game, true);
    scene->removeChild(below, true);
    scene->removeChild(layer, true);
    eventLog().clear();
    TouchLayer* passive = TouchLayer::create("passive", 0, false, true);
    scene->addChild(passive);
    view.press(1, 1);
    view.release(1, 1);
    // The menu claims and swallows at -128, so neither the passive layer nor the standard layer
    // hears this touch.
    EXPECT_EQ((std::vector<std::string>{"menu.began", "menu.ended"}), eventLog());
    scene->removeChild(menu, true);
    eventLog().clear();
    view.press(1, 1);
    view.release(1, 1);
    // The passive layer is asked but declines, so it gets no ended event, and the touch falls
    // through to the standard delegate as a set of one.
    EXPECT_EQ((std::vector<std::string>{"passive.began", "std.began1", "std.ended1"}), eventLog());
}

TEST_F(InputTest, LayerRemovedInsideItsTouchStaysAliveUntilTheDispatchEnds)
{
    // At -10 the popup is asked before under. When asked, it removes itself and adds late at -20.
    TouchLayer* popup = TouchLayer::create("popup", -10, true, false);
    TouchLayer* under = TouchLayer::create("under", 0, false, false);
    TouchLayer* late = TouchLayer::create("late", -20, true, true);
    popup->removeSelfOnBegan = true;
    popup->addOnBegan = late;
    scene->addChild(popup);
    scene->addChild(under);
    MouseView view;
    view.setTouchDelegate(touches());
    view.press(3, 3);
    // The popup is gone from the tree and unregistered afterwards; the new layer was not asked this time.
    EXPECT_EQ((std::vector<std::string>{"popup.began", "under.began"}), eventLog());
    // The two delegates are under and late; the popup's registration is gone once the dispatch has
    // finished.
    EXPECT_EQ(2u, touches()->targetedDelegateCount());
    view.release(3, 3);
    eventLog().clear();
    view.press(3, 3);
    // Late now comes first and swallows, so under is not asked.
    EXPECT_EQ((std::vector<std::string>{"late.began"}), eventLog());
    view.release(3, 3);
}

TEST_F(InputTest, KeyTouchesAreForgottenAfterTheirBegan)
{
    TouchLayer* layer = TouchLayer::create("layer", 0, true, true);
    scene->addChild(layer);
    MouseView view;
    view.setTouchDelegate(touches());
    // A key touch comes from the view rather than from a press.
    view.handleKeyTouch(120);
    ASSERT_EQ((std::vector<std::string>{"layer.began"}), eventLog());
    EXPECT_FLOAT_EQ(860, layer->lastLocation.y);  // view (0, 0) is the top-left corner
    frame();  // the key touch was autoreleased; nothing may still hold it

    // Even when a key touch ends, the layer that claimed it hears nothing more.
    CCTouch* key = new CCTouch();
    // Builds a key touch by hand so that both began and ended can be sent for it directly.
    key->setTouchInfo(112, 0, 0);
    key->setKeyTouch(true);
    CCSet* set = new CCSet();
    set->addObject(key);
    touches()->touchesBegan(set, nullptr);
    touches()->touchesEnded(set, nullptr);
    // Subtracting our own reference leaves 1, so the dispatcher kept no reference after the ended
    // event.
    EXPECT_EQ(1u, key->retainCount() - 1);  // only the set holds it besides us
    set->release();
    key->release();

    view.press(4, 4);
    view.release(4, 4);
    // The two key touches each log only a began; the mouse press logs both began and ended.
    EXPECT_EQ((std::vector<std::string>{"layer.began", "layer.began", "layer.began", "layer.ended"}), eventLog());
}

TEST_F(InputTest, LayersRegisterOnEnterAndUnregisterOnExit)
{
    TouchLayer* layer = TouchLayer::create("layer", 0, true, true);
    // Enabling the keypad before the layer is added registers nothing until the layer enters the
    // scene.
    layer->setKeypadEnabled(true);
    EXPECT_FALSE(touches()->isDelegateRegistered(layer));
    scene->addChild(layer);
    EXPECT_TRUE(touches()->isDelegateRegistered(layer));
    EXPECT_EQ(1u, keypad()->delegateCount());
    // While the layer is running, disabling touch unregisters it at once.
    layer->setTouchEnabled(false);
    EXPECT_FALSE(touches()->isDelegateRegistered(layer));
    layer->setTouchEnabled(true);
    // The extra reference keeps the layer alive across its removal, so the checks that follow can
    // still use the pointer.
    layer->retain();
    scene->removeChild(layer, true);
    EXPECT_FALSE(touches()->isDelegateRegistered(layer));
    EXPECT_EQ(0u, keypad()->delegateCount());
    layer->release();
}

// A keypad receiver with a fixed priority that logs and may consume.
class KeyLayer : public CCLayer {
public:
    // The priority reaches the dispatcher through getMenuPriority when the layer registers on
    // enter.
    static KeyLayer* create(const std::string& name, int priority, bool consumes)
    {
        KeyLayer* layer = new KeyLayer();
        layer->init();
        layer->m_name = name;
        layer->m_priority = priority;
        layer->m_consumes = consumes;
        layer->setKeypadEnabled(true);
        layer->autorelease();
        return layer;
    }
    int getMenuPriority() override { return m_priority; }
    bool keyBackClicked() override { return log("back"); }
    bool keyMenuClicked() override { return log("menu"); }
    bool keyVolumeUpClicked() override { return log("up"); }
    bool keyVolumeDownClicked() override { return log("down"); }

    bool closeOnKey = false;
    CCNode* openOnKey = nullptr;

private:
    bool log(const char* key)
    {
        eventLog().push_back(m_name + "." + key);
        if (openOnKey) getParent()->addChild(openOnKey);
        if (closeOnKey) removeFromParentAndCleanup(true);
        // A true result consumes the key, and the dispatcher asks nobody after this layer.
        return m_consumes;
    }
    std::string m_name;
    int m_priority = 0;
    bool m_consumes = false;
};

TEST_F(InputTest, KeypadAsksByDescendingPriorityNewestFirstAndStopsWhenConsumed)
{
    scene->addChild(KeyLayer::create("volume", 0, false));
    scene->addChild(KeyLayer::create("menu", 128, false));
    scene->addChild(KeyLayer::create("popup", 138, false));
    scene->addChild(KeyLayer::create("menu2", 128, false));
    scene->addChild(KeyLayer::create("plain", 0, false));
    // Higher priority is asked first, and among equal priorities the newest layer is asked first:
    // menu2 before menu, plain before volume. No layer consumes, so all five are asked.
    EXPECT_TRUE(keypad()->dispatchKeypadMSG(kTypeBackClicked));
    EXPECT_EQ((std::vector<std::string>{"popup.back", "menu2.back", "menu.back", "plain.back", "volume.back"}),
              eventLog());

    struct KindCase {
        unsigned int kind;
        const char* slot;
    };
    // The test pairs these message kinds with the handler each should reach, and checks only the
    // first layer asked, popup.
    const KindCase kinds[] = {{2, "menu"}, {3, "up"}, {4, "down"}};
    for (const KindCase& k : kinds) {
        eventLog().clear();
        keypad()->dispatchKeypadMSG(k.kind);
        EXPECT_EQ(std::string("popup.") + k.slot, eventLog().at(0)) << k.kind;
    }
    // Kinds with no handler reach no layer, yet the dispatch still returns true.
    for (unsigned int other : {0u, 5u, 99u}) {
        eventLog().clear();
        EXPECT_TRUE(keypad()->dispatchKeypadMSG(other));
        EXPECT_TRUE(eventLog().empty()) << other;
    }

    // Taker is the newest layer at 128, so it is asked right after popup, and because it consumes,
    // nobody after it is asked.
    scene->addChild(KeyLayer::create("taker", 128, true));
    eventLog().clear();
    keypad()->dispatchKeypadMSG(kTypeBackClicked);
    EXPECT_EQ((std::vector<std::string>{"popup.back", "taker.back"}), eventLog());
}

TEST_F(InputTest, KeypadChangesDuringADispatchWaitForItsEnd)
{
    KeyLayer* popup = KeyLayer::create("popup", 138, false);
    KeyLayer* menu = KeyLayer::create("menu", 128, false);
    KeyLayer* next = KeyLayer::create("next", 200, false);
    popup->closeOnKey = true;  // closes itself and opens another popup
    popup->openOnKey = next;
    scene->addChild(popup);
    scene->addChild(menu);
    // The popup removes itself and adds next at 200 while handling the key. Menu is still asked
    // and next is not.
    keypad()->dispatchKeypadMSG(kTypeBackClicked);
    EXPECT_EQ((std::vector<std::string>{"popup.back", "menu.back"}), eventLog());
    ASSERT_EQ(2u, keypad()->delegateCount());
    // Once the dispatch ends the changes apply: popup is gone, and next sorts ahead of menu by
    // priority.
    EXPECT_EQ(next, dynamic_cast<KeyLayer*>(keypad()->delegateAt(0)));
    EXPECT_EQ(menu, dynamic_cast<KeyLayer*>(keypad()->delegateAt(1)));
}

class Field : public CCIMEDelegate {
public:
    bool attachable = true;
    std::string text;
    bool canAttachWithIME() override { return attachable; }
    bool canDetachWithIME() override { return true; }
    void didDetachWithIME() override { eventLog().push_back("detached"); }
    // Only len bytes of t are appended, so a length shorter than the string cuts it off.
    void insertText(const char* t, int len) override { text.append(t, (size_t)len); }
    void deleteBackward() override
    {
        if (!text.empty()) text.pop_back();
    }
};

TEST(IMEDispatch, OnlyTheAttachedDelegateReceivesText)
{
    eventLog().clear();
    CCIMEDispatcher* ime = CCIMEDispatcher::sharedDispatcher();
    Field first, second;
    second.attachable = false;
    // With no delegate attached this text goes nowhere.
    ime->dispatchInsertText("lost", 4);
    EXPECT_FALSE(second.attachWithIME());
    EXPECT_TRUE(first.attachWithIME());
    // Only "ab" is inserted; deleting one character leaves "a", and "xyz" then gives "axyz".
    ime->dispatchInsertText("abc", 2);
    ime->dispatchDeleteBackward();
    ime->dispatchInsertText("xyz", 3);
    EXPECT_EQ("axyz", first.text);
    EXPECT_EQ("", second.text);
    second.attachable = true;
    EXPECT_TRUE(second.attachWithIME());  // takes over, detaching the first
    EXPECT_EQ((std::vector<std::string>{"detached"}), eventLog());
    {
        Field temporary;
        EXPECT_TRUE(temporary.attachWithIME());
    }
    EXPECT_FALSE(ime->hasAttachedDelegate());  // a destroyed delegate leaves nothing behind
    ime->dispatchInsertText("safe", 4);
    eventLog().clear();
}

}  // namespace
