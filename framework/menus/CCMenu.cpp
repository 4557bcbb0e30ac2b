/*
 * Builds a window-sized layer whose CCMenuItem children are hit-tested against each touch. It
 * registers as a swallowing targeted touch delegate. A two-state machine drives selection: began
 * picks and retains the item under the touch, moved swaps the selection as the finger crosses
 * items, and ended or cancelled go through endTracking. onExit and removeChild clear the
 * selection. It also lays the children out in a centred row or column and forwards colour and
 * opacity to them.
 */
#include "framework/menus/CCMenu.h"

#include <cstdarg>

#include "framework/director/CCDirector.h"
#include "framework/input/CCTouch.h"
#include "framework/input/CCTouchDispatcher.h"
#include "framework/menus/CCMenuItem.h"

namespace cocos2d {

namespace {

constexpr float kDefaultPadding = 5.0f;

// Centres the children in a line on the menu's origin, in child order, padding apart. extent(child) is the
// child's scaled size along the line; place(child, offset) puts its centre at that offset.
template <typename Extent, typename Place>
void alignInLine(CCArray* children, float padding, Extent extent, Place place)
{
    // An empty array leaves total at -padding and places nothing.
    if (!children) return;
    // Starts at -padding so n children get n - 1 gaps. Heights 20, 30, 10 with padding 5 give 70,
    // and centres -25, 5, 30, spanning -35 to 35.
    float total = -padding;
    CCObject* object = nullptr;
    CCARRAY_FOREACH(children, object) total += extent(static_cast<CCNode*>(object)) + padding;
    float offset = -total / 2.0f;
    CCARRAY_FOREACH(children, object)
    {
        CCNode* child = static_cast<CCNode*>(object);
        const float size = extent(child);
        place(child, offset + size / 2.0f);
        offset += size + padding;
    }
}

}  // namespace

CCMenu::CCMenu()
    : m_bEnabled(false), m_eState(kCCMenuStateWaiting), m_pSelectedItem(nullptr), m_tColor(ccWHITE), m_cOpacity(255)
{
}

CCMenu::~CCMenu() { CC_SAFE_RELEASE(m_pSelectedItem); }

CCMenu* CCMenu::create() { return createWithArray(nullptr); }

CCMenu* CCMenu::create(CCMenuItem* item, ...)
{
    CCArray* items = CCArray::create();
    va_list args;
    va_start(args, item);
    // Reads arguments until the first null, which the caller must pass; a null first item gives an
    // empty menu.
    for (CCMenuItem* i = item; i; i = va_arg(args, CCMenuItem*)) items->addObject(i);
    va_end(args);
    return createWithArray(items);
}

CCMenu* CCMenu::createWithItem(CCMenuItem* item) { return create(item, nullptr); }

CCMenu* CCMenu::createWithArray(CCArray* items)
{
    CCMenu* menu = new CCMenu();
    if (!menu->initWithArray(items)) {
        // Deleted directly, since a failed menu was never autoreleased.
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

bool CCMenu::init() { return initWithArray(nullptr); }

bool CCMenu::initWithArray(CCArray* items)
{
    if (!CCLayer::init()) return false;
    setTouchPriority(kCCMenuHandlerPriority);
    setTouchMode(kCCTouchesOneByOne);
    setTouchEnabled(true);
    m_bEnabled = true;

    const CCSize size = CCDirector::sharedDirector()->getWinSize();
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    setContentSize(size);
    setPosition(CCPoint(size.width / 2, size.height / 2));

    int z = 0;
    CCObject* object = nullptr;
    // create() passes a null array here, giving a menu with no items. Entries that are not
    // CCMenuItem are skipped and take no z order.
    CCARRAY_FOREACH(items, object)
    {
        if (CCMenuItem* item = dynamic_cast<CCMenuItem*>(object)) addChild(item, z++);
    }
    setSelectedItem(nullptr);
    m_eState = kCCMenuStateWaiting;
    return true;
}

void CCMenu::registerWithTouchDispatcher()
{
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), true);
}

void CCMenu::setSelectedItem(CCMenuItem* item)
{
    if (item == m_pSelectedItem) return;
    // The new item is retained before the old one is released, so the field always holds a
    // reference.
    CC_SAFE_RETAIN(item);
    CC_SAFE_RELEASE(m_pSelectedItem);
    m_pSelectedItem = item;
}

CCMenuItem* CCMenu::itemForTouch(CCTouch* touch)
{
    if (!touch || !m_pChildren) return nullptr;
    const CCPoint location = touch->getLocation();
    CCObject* object = nullptr;
    CCARRAY_FOREACH(m_pChildren, object)
    {
        CCMenuItem* item = dynamic_cast<CCMenuItem*>(object);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        // A collapsed item has no area to hit (and no inverse transform to test with).
        if (item->getScaleX() == 0.0f || item->getScaleY() == 0.0f) continue;
        const CCPoint local = item->convertToNodeSpace(location);
        const CCSize& size = item->getContentSize();
        if (CCRect(0, 0, size.width, size.height).containsPoint(local)) return item;
    }
    return nullptr;
}

bool CCMenu::ccTouchBegan(CCTouch* touch, CCEvent* event)
{
    CC_UNUSED_PARAM(event);
    // Returning false means the dispatcher neither claims nor swallows, so the touch passes to
    // later delegates.
    if (m_eState != kCCMenuStateWaiting || !m_bVisible || !m_bEnabled) return false;
    // A hidden ancestor hides the menu even when the menu itself is visible.
    for (CCNode* c = m_pParent; c; c = c->getParent())
        if (!c->isVisible()) return false;
    setSelectedItem(itemForTouch(touch));
    // A touch that misses every item is not claimed and the state stays waiting.
    if (!m_pSelectedItem) return false;
    m_eState = kCCMenuStateTrackingTouch;
    m_pSelectedItem->selected();
    return true;
}

void CCMenu::ccTouchMoved(CCTouch* touch, CCEvent* event)
{
    CC_UNUSED_PARAM(event);
    if (m_eState != kCCMenuStateTrackingTouch) return;
    CCMenuItem* current = itemForTouch(touch);
    if (current == m_pSelectedItem) return;
    // current is null while the finger is off every item; the old item is still unselected.
    if (m_pSelectedItem) m_pSelectedItem->unselected();
    setSelectedItem(current);
    if (m_pSelectedItem) m_pSelectedItem->selected();
}

void CCMenu::ccTouchEnded(CCTouch* touch, CCEvent* event)
{
    CC_UNUSED_PARAM(touch);
    CC_UNUSED_PARAM(event);
    // The item selected at the last move is activated; the end location is not tested again. If
    // the finger left every item, the selection is null and nothing fires.
    if (m_eState == kCCMenuStateTrackingTouch) endTracking(true);
}

void CCMenu::ccTouchCancelled(CCTouch* touch, CCEvent* event)
{
    CC_UNUSED_PARAM(touch);
    CC_UNUSED_PARAM(event);
    if (m_eState == kCCMenuStateTrackingTouch) endTracking(false);
}

void CCMenu::onExit()
{
    if (m_eState == kCCMenuStateTrackingTouch) endTracking(false);
    CCLayer::onExit();
}

void CCMenu::endTracking(bool activate)
{
    m_eState = kCCMenuStateWaiting;
    // Taken out of the field first: the click may remove the item, the menu or its whole layer.
    CCMenuItem* item = m_pSelectedItem;
    m_pSelectedItem = nullptr;
    if (!item) return;
    item->unselected();
    if (activate) item->activate();
    // Balances the retain taken by setSelectedItem, since the field was cleared without releasing.
    item->release();
}

void CCMenu::removeChild(CCNode* child, bool cleanup)
{
    // The state stays tracking, so a later end finds no item and activates nothing.
    if (child && child == m_pSelectedItem) setSelectedItem(nullptr);
    CCLayer::removeChild(child, cleanup);
}

void CCMenu::alignItemsVertically() { alignItemsVerticallyWithPadding(kDefaultPadding); }

void CCMenu::alignItemsVerticallyWithPadding(float padding)
{
    // Top to bottom: the line runs down, so offsets are mirrored (0 - offset keeps a centred child at +0).
    alignInLine(
        m_pChildren, padding, [](CCNode* child) { return child->getContentSize().height * child->getScaleY(); },
        [](CCNode* child, float offset) { child->setPosition(CCPoint(0, 0.0f - offset)); });
}

void CCMenu::alignItemsHorizontally() { alignItemsHorizontallyWithPadding(kDefaultPadding); }

void CCMenu::alignItemsHorizontallyWithPadding(float padding)
{
    alignInLine(
        m_pChildren, padding, [](CCNode* child) { return child->getContentSize().width * child->getScaleX(); },
        [](CCNode* child, float offset) { child->setPosition(CCPoint(offset, 0)); });
}

void CCMenu::setColor(const ccColor3B& color)
{
    m_tColor = color;
    CCObject* object = nullptr;
    CCARRAY_FOREACH(m_pChildren, object)
    {
        // Only children implementing CCRGBAProtocol change; the stored value is what getColor
        // returns.
        if (CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(object)) rgba->setColor(color);
    }
}

void CCMenu::setOpacity(GLubyte opacity)
{
    m_cOpacity = opacity;
    CCObject* object = nullptr;
    CCARRAY_FOREACH(m_pChildren, object)
    {
        if (CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(object)) rgba->setOpacity(opacity);
    }
}

}  // namespace cocos2d
