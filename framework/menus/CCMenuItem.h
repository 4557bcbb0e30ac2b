#pragma once
// Menu items: a node a CCMenu can hit, select and activate. CCMenuItem calls its target's selector;
// CCMenuItemLabel shows a label, zooms while pressed and greys out when disabled; CCMenuItemFont builds its
// TTF label from program-wide default font settings.

#include <string>

#include "framework/base/ccTypes.h"
#include "framework/nodes/CCNode.h"
#include "framework/nodes/CCProtocols.h"

namespace cocos2d {

// The tag of the zoom a label item runs while pressed and released.
inline constexpr int kZoomActionTag = (int)0xC0C05002;
// CCMenuItemFont's default size until setFontSize is called.
inline constexpr unsigned int kCCItemSize = 32;

class CCMenuItem : public CCNode {
public:
    CCMenuItem();
    static CCMenuItem* create();
    static CCMenuItem* create(CCObject* target, SEL_MenuHandler selector);
    // The target is not retained.
    bool initWithTarget(CCObject* target, SEL_MenuHandler selector);

    // The item's rectangle in its parent's space (position minus the anchor offset, content size).
    CCRect rect();
    // Calls the target's selector with the item when enabled.
    virtual void activate();
    virtual void selected() { m_bSelected = true; }
    virtual void unselected() { m_bSelected = false; }
    virtual bool isEnabled() { return m_bEnabled; }
    virtual void setEnabled(bool enabled) { m_bEnabled = enabled; }
    virtual bool isSelected() { return m_bSelected; }
    void setTarget(CCObject* target, SEL_MenuHandler selector);

protected:
    bool m_bSelected;
    bool m_bEnabled;
    CCObject* m_pListener;
    SEL_MenuHandler m_pfnSelector;
};

class CCMenuItemLabel : public CCMenuItem, public CCRGBAProtocol {
public:
    CCMenuItemLabel();
    static CCMenuItemLabel* create(CCNode* label, CCObject* target, SEL_MenuHandler selector);
    static CCMenuItemLabel* create(CCNode* label);
    bool initWithLabel(CCNode* label, CCObject* target, SEL_MenuHandler selector);

    CCNode* getLabel() const { return m_pLabel; }
    // The label becomes a child at (0, 0) with anchor (0, 0) and gives the item its size; the old label is
    // removed with cleanup.
    void setLabel(CCNode* label);
    // Sets the label's text (a CCLabelProtocol) and takes its new size.
    virtual void setString(const char* text);

    const ccColor3B& getDisabledColor() const { return m_tDisabledColor; }
    void setDisabledColor(const ccColor3B& color) { m_tDisabledColor = color; }

    // Stops the zoom and puts the resting scale back before calling the target.
    void activate() override;
    void selected() override;
    void unselected() override;
    // Greys the label while disabled and gives it its colour back when enabled again.
    void setEnabled(bool enabled) override;

    // Colour and opacity go to the label.
    void setColor(const ccColor3B& color) override;
    const ccColor3B& getColor() override;
    void setOpacity(GLubyte opacity) override;
    GLubyte getOpacity() override;
    void setOpacityModifyRGB(bool value) override { CC_UNUSED_PARAM(value); }
    bool isOpacityModifyRGB() override { return false; }

protected:
    ccColor3B m_tDisabledColor;
    CCNode* m_pLabel;
    ccColor3B m_tColorBackup;
    // The scale the item returns to after a press; subclasses may set it.
    float m_fOriginalScale;
};

class CCMenuItemFont : public CCMenuItemLabel {
public:
    CCMenuItemFont();
    static void setFontSize(unsigned int size);
    static unsigned int fontSize();
    static void setFontName(const char* name);
    static const char* fontName();

    static CCMenuItemFont* create(const char* text);
    static CCMenuItemFont* create(const char* text, CCObject* target, SEL_MenuHandler selector);
    bool initWithString(const char* text, CCObject* target, SEL_MenuHandler selector);

    // This item's own font (the defaults are copied when it is made).
    void setFontSizeObj(unsigned int size);
    unsigned int fontSizeObj() const { return m_uFontSize; }
    void setFontNameObj(const char* name);
    const char* fontNameObj() const { return m_strFontName.c_str(); }

private:
    void recreateLabel();

    unsigned int m_uFontSize;
    std::string m_strFontName;
};

}  // namespace cocos2d
