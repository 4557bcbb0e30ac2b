#pragma once
// A layer of menu items that takes touches one by one at kCCMenuHandlerPriority, swallowing them: the item
// under a touch is selected on began and as the finger moves, and activated when the touch ends on it.

#include "framework/base/ccTypes.h"
#include "framework/nodes/CCLayer.h"
#include "framework/nodes/CCProtocols.h"

namespace cocos2d {

class CCMenuItem;

enum tCCMenuState {
    kCCMenuStateWaiting,
    kCCMenuStateTrackingTouch,
};

class CCMenu : public CCLayer, public CCRGBAProtocol {
public:
    CCMenu();
    ~CCMenu() override;

    static CCMenu* create();
    // The items up to a terminating null.
    static CCMenu* create(CCMenuItem* item, ...);
    static CCMenu* createWithArray(CCArray* items);
    static CCMenu* createWithItem(CCMenuItem* item);

    bool init() override;
    // Adds the items in array order with z orders 0, 1, 2, ... keeping their tags; window-sized, touch enabled.
    bool initWithArray(CCArray* items);

    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;
    void ccTouchMoved(CCTouch* touch, CCEvent* event) override;
    void ccTouchEnded(CCTouch* touch, CCEvent* event) override;
    void ccTouchCancelled(CCTouch* touch, CCEvent* event) override;

    // Drops a tracked item, so a menu leaving the stage never leaves an item pressed.
    void onExit() override;
    void removeChild(CCNode* child, bool cleanup) override;
    using CCNode::removeChild;

    bool isEnabled() const { return m_bEnabled; }
    void setEnabled(bool enabled) { m_bEnabled = enabled; }
    tCCMenuState getState() const { return m_eState; }
    CCMenuItem* getSelectedItem() const { return m_pSelectedItem; }

    // The first enabled, visible item whose rectangle holds the touch (edges included); null when none.
    CCMenuItem* itemForTouch(CCTouch* touch);

    void alignItemsVertically();
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally();
    void alignItemsHorizontallyWithPadding(float padding);

    // Colour and opacity go to every item that has them.
    void setColor(const ccColor3B& color) override;
    const ccColor3B& getColor() override { return m_tColor; }
    void setOpacity(GLubyte opacity) override;
    GLubyte getOpacity() override { return m_cOpacity; }
    void setOpacityModifyRGB(bool value) override { CC_UNUSED_PARAM(value); }
    bool isOpacityModifyRGB() override { return false; }

protected:
    void setSelectedItem(CCMenuItem* item);
    // Back to waiting: unselects the tracked item and, when asked, activates it.
    void endTracking(bool activate);

    bool m_bEnabled;
    tCCMenuState m_eState;
    // Retained while tracked, so an item removed during its own click is still safe to talk to.
    CCMenuItem* m_pSelectedItem;
    ccColor3B m_tColor;
    GLubyte m_cOpacity;
};

}  // namespace cocos2d
