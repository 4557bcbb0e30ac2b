/*
 * Keeps a program-wide default font name and size for font menu items. Each item copies them into
 * its own fields when it is initialised, so later default changes leave existing items alone.
 * Changing an item's own font or size builds a new TTF label carrying the old text and swaps it in
 * through setLabel.
 */
#include "framework/menus/CCMenuItem.h"

#include "framework/text/CCLabelTTF.h"

namespace cocos2d {

namespace {

unsigned int s_fontSize = kCCItemSize;
// A function-local static, built on first use.
std::string& defaultFontName()
{
    static std::string name = "Marker Felt";
    return name;
}

}  // namespace

void CCMenuItemFont::setFontSize(unsigned int size) { s_fontSize = size; }
unsigned int CCMenuItemFont::fontSize() { return s_fontSize; }
// A null name is stored as an empty string.
void CCMenuItemFont::setFontName(const char* name) { defaultFontName() = name ? name : ""; }
const char* CCMenuItemFont::fontName() { return defaultFontName().c_str(); }

CCMenuItemFont::CCMenuItemFont() : m_uFontSize(0) {}

CCMenuItemFont* CCMenuItemFont::create(const char* text) { return create(text, nullptr, nullptr); }

CCMenuItemFont* CCMenuItemFont::create(const char* text, CCObject* target, SEL_MenuHandler selector)
{
    CCMenuItemFont* item = new CCMenuItemFont();
    // When no label can be built, the item is deleted and null is returned.
    if (!item->initWithString(text, target, selector)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool CCMenuItemFont::initWithString(const char* text, CCObject* target, SEL_MenuHandler selector)
{
    m_strFontName = defaultFontName();
    m_uFontSize = s_fontSize;
    // Null text becomes an empty label.
    CCLabelTTF* label = CCLabelTTF::create(text ? text : "", m_strFontName.c_str(), (float)m_uFontSize);
    if (!label) return false;
    return initWithLabel(label, target, selector);
}

void CCMenuItemFont::recreateLabel()
{
    CCLabelProtocol* old = dynamic_cast<CCLabelProtocol*>(m_pLabel);
    // Carries the current text over to the new label.
    CCLabelTTF* label = CCLabelTTF::create(old ? old->getString() : "", m_strFontName.c_str(), (float)m_uFontSize);
    // If the new label cannot be built, the old one stays.
    if (label) setLabel(label);
}

void CCMenuItemFont::setFontSizeObj(unsigned int size)
{
    m_uFontSize = size;
    recreateLabel();
}

void CCMenuItemFont::setFontNameObj(const char* name)
{
    m_strFontName = name ? name : "";
    recreateLabel();
}

}  // namespace cocos2d
