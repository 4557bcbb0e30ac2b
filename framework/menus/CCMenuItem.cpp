/*
 * Implements the base menu item, which holds a target and selector and calls them on activate
 * while enabled, and the label item, which hosts one child label and forwards colour and opacity
 * to it. A label item zooms with a tagged scale action while pressed. It records its resting scale
 * when a press starts and scales back to it on release. Activate stops the zoom and snaps back
 * before calling the target. Disabling swaps the label's colour for the disabled colour, and
 * enabling restores the saved one.
 */
#include "framework/menus/CCMenuItem.h"

#include "framework/actions/CCActionInterval.h"

namespace cocos2d {

namespace {

// Menu items take their label's colour interface; a label without one simply keeps its colour.
CCRGBAProtocol* rgbaOf(CCNode* node) { return dynamic_cast<CCRGBAProtocol*>(node); }

// A press scales over 0.1 s to 1.2 times the resting scale: an item resting at scale 2 grows to
// 2.4.
constexpr float kZoomDuration = 0.1f;
constexpr float kZoomFactor = 1.2f;
const ccColor3B kDisabledGrey{126, 126, 126};

}  // namespace

// --- CCMenuItem ---

CCMenuItem::CCMenuItem() : m_bSelected(false), m_bEnabled(false), m_pListener(nullptr), m_pfnSelector(nullptr) {}

CCMenuItem* CCMenuItem::create() { return create(nullptr, nullptr); }

CCMenuItem* CCMenuItem::create(CCObject* target, SEL_MenuHandler selector)
{
    // initWithTarget always returns true, so create never yields null.
    CCMenuItem* item = new CCMenuItem();
    item->initWithTarget(target, selector);
    item->autorelease();
    return item;
}

// The constructor leaves the item disabled; only this init makes it enabled and unselected.
bool CCMenuItem::initWithTarget(CCObject* target, SEL_MenuHandler selector)
{
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_pListener = target;
    m_pfnSelector = selector;
    m_bEnabled = true;
    m_bSelected = false;
    return true;
}

CCRect CCMenuItem::rect()
{
    const CCSize& size = getContentSize();
    const CCPoint& anchor = getAnchorPoint();
    // Uses position, anchor and content size only, so scale and rotation are ignored: position
    // (100, 50), size (40, 20) and anchor (0.5, 0.5) give (80, 40, 40, 20) even while the item is
    // zoomed.
    return CCRect(m_obPosition.x - size.width * anchor.x, m_obPosition.y - size.height * anchor.y, size.width,
                  size.height);
}

void CCMenuItem::activate()
{
    // A disabled item ignores activation.
    if (m_bEnabled) callSelector(m_pListener, m_pfnSelector, (CCObject*)this);
}

void CCMenuItem::setTarget(CCObject* target, SEL_MenuHandler selector)
{
    // Both are replaced together; the new target is not retained either.
    m_pListener = target;
    m_pfnSelector = selector;
}

// --- CCMenuItemLabel ---

CCMenuItemLabel::CCMenuItemLabel()
    : m_tDisabledColor(kDisabledGrey), m_pLabel(nullptr), m_tColorBackup(ccWHITE), m_fOriginalScale(1.0f)
{
}

CCMenuItemLabel* CCMenuItemLabel::create(CCNode* label, CCObject* target, SEL_MenuHandler selector)
{
    CCMenuItemLabel* item = new CCMenuItemLabel();
    item->initWithLabel(label, target, selector);
    item->autorelease();
    return item;
}

CCMenuItemLabel* CCMenuItemLabel::create(CCNode* label) { return create(label, nullptr, nullptr); }

bool CCMenuItemLabel::initWithLabel(CCNode* label, CCObject* target, SEL_MenuHandler selector)
{
    // Resets the zoom and colour state before the label sets the content size.
    initWithTarget(target, selector);
    m_fOriginalScale = 1.0f;
    m_tColorBackup = ccWHITE;
    m_tDisabledColor = kDisabledGrey;
    setLabel(label);
    return true;
}

void CCMenuItemLabel::setLabel(CCNode* label)
{
    // Passing the current label again is a no-op, so it is never added twice or removed.
    if (label == m_pLabel) return;
    if (label) {
        addChild(label);
        label->setAnchorPoint(CCPoint(0, 0));
        label->setPosition(CCPoint(0, 0));
        // A null label keeps the previous content size while the old label is still removed below.
        setContentSize(label->getContentSize());
    }
    // The new label is added before the old one is removed with cleanup.
    if (m_pLabel) removeChild(m_pLabel, true);
    m_pLabel = label;
}

void CCMenuItemLabel::setString(const char* text)
{
    // Labels without CCLabelProtocol ignore the call.
    CCLabelProtocol* label = dynamic_cast<CCLabelProtocol*>(m_pLabel);
    if (!label) return;
    label->setString(text);
    // The item's size follows the new text so that rect() keeps matching the label.
    setContentSize(m_pLabel->getContentSize());
}

void CCMenuItemLabel::activate()
{
    if (!m_bEnabled) return;
    // Stops every action on the item, not only the zoom.
    stopAllActions();
    setScale(m_fOriginalScale);
    CCMenuItem::activate();
}

void CCMenuItemLabel::selected()
{
    if (!m_bEnabled) return;
    CCMenuItem::selected();
    // A zoom still running means a press came before the previous release finished shrinking, so
    // the recorded scale is kept. With a rest scale of 1 and a re-press at 1.1, the item still
    // grows to 1.2, not 1.32.
    if (CCAction* zoom = getActionByTag(kZoomActionTag)) stopAction(zoom);
    else m_fOriginalScale = getScale();
    CCAction* zoom = CCScaleTo::create(kZoomDuration, m_fOriginalScale * kZoomFactor);
    zoom->setTag(kZoomActionTag);
    runAction(zoom);
}

void CCMenuItemLabel::unselected()
{
    if (!m_bEnabled) return;
    CCMenuItem::unselected();
    stopActionByTag(kZoomActionTag);
    // Scales back to the scale recorded when the press started.
    CCAction* zoom = CCScaleTo::create(kZoomDuration, m_fOriginalScale);
    zoom->setTag(kZoomActionTag);
    runAction(zoom);
}

void CCMenuItemLabel::setEnabled(bool enabled)
{
    // Acting only on a change keeps a second disable from overwriting the saved colour with the
    // grey.
    if (m_bEnabled != enabled) {
        if (CCRGBAProtocol* label = rgbaOf(m_pLabel)) {
            if (!enabled) {
                m_tColorBackup = label->getColor();
                label->setColor(m_tDisabledColor);
            } else {
                label->setColor(m_tColorBackup);
            }
        }
    }
    // The flag changes even when the label has no colour interface.
    CCMenuItem::setEnabled(enabled);
}

void CCMenuItemLabel::setColor(const ccColor3B& color)
{
    if (CCRGBAProtocol* label = rgbaOf(m_pLabel)) label->setColor(color);
}

const ccColor3B& CCMenuItemLabel::getColor()
{
    if (CCRGBAProtocol* label = rgbaOf(m_pLabel)) return label->getColor();
    // Without a coloured label, the saved colour is reported.
    return m_tColorBackup;
}

void CCMenuItemLabel::setOpacity(GLubyte opacity)
{
    if (CCRGBAProtocol* label = rgbaOf(m_pLabel)) label->setOpacity(opacity);
}

GLubyte CCMenuItemLabel::getOpacity()
{
    if (CCRGBAProtocol* label = rgbaOf(m_pLabel)) return label->getOpacity();
    // Without a coloured label, the item reports full opacity.
    return 255;
}

}  // namespace cocos2d
