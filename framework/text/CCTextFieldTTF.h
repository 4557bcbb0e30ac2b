#pragma once
// A label that takes typed text while attached to the input method, showing a dimmed placeholder while empty,
// optionally limited to a number of characters.

#include <string>

#include "framework/input/CCIMEDelegate.h"
#include "framework/text/CCLabelTTF.h"

namespace cocos2d {

class CCTextFieldTTF;

// Each hook may take the event over by returning true.
class CCTextFieldDelegate {
public:
    virtual ~CCTextFieldDelegate() = default;
    // True refuses the attach / detach.
    virtual bool onTextFieldAttachWithIME(CCTextFieldTTF* sender) { (void)sender; return false; }
    virtual bool onTextFieldDetachWithIME(CCTextFieldTTF* sender) { (void)sender; return false; }
    // True keeps the text out of the field.
    virtual bool onTextFieldInsertText(CCTextFieldTTF* sender, const char* text, int len) {
        (void)sender; (void)text; (void)len;
        return false;
    }
    virtual bool onTextFieldDeleteBackward(CCTextFieldTTF* sender, const char* delText, int len) {
        (void)sender; (void)delText; (void)len;
        return false;
    }
    // True skips drawing the field.
    virtual bool onDraw(CCTextFieldTTF* sender) { (void)sender; return false; }
};

class CCTextFieldTTF : public CCLabelTTF, public CCIMEDelegate {
public:
    CCTextFieldTTF();
    ~CCTextFieldTTF() override;

    static CCTextFieldTTF* textFieldWithPlaceHolder(const char* placeholder, const char* fontName, float fontSize);
    static CCTextFieldTTF* textFieldWithPlaceHolder(const char* placeholder, const CCSize& dimensions,
                                                    CCTextAlignment alignment, const char* fontName, float fontSize);
    bool initWithPlaceHolder(const char* placeholder, const char* fontName, float fontSize);
    bool initWithPlaceHolder(const char* placeholder, const CCSize& dimensions, CCTextAlignment alignment,
                             const char* fontName, float fontSize);

    // Also opens / closes the window's text input.
    bool attachWithIME() override;
    bool detachWithIME() override;

    // The typed text; "" while the placeholder shows.
    void setString(const char* text) override;
    const char* getString() override { return m_inputText.c_str(); }
    void setPlaceHolder(const char* text);
    const char* getPlaceHolder() const { return m_placeHolder.c_str(); }
    const ccColor3B& getColorSpaceHolder() const { return m_colorSpaceHolder; }
    void setColorSpaceHolder(const ccColor3B& color) { m_colorSpaceHolder = color; }
    // Characters (UTF-8 sequences), not bytes.
    int getCharCount() const { return m_nCharCount; }
    // 0 means no limit.
    void setMaxLength(int count) { m_nMaxLength = count; }
    int getMaxLength() const { return m_nMaxLength; }

    void setDelegate(CCTextFieldDelegate* delegate) { m_pDelegate = delegate; }
    CCTextFieldDelegate* getDelegate() const { return m_pDelegate; }

    void draw() override;

    // Input method hooks (public so the window and tests can type).
    void insertText(const char* text, int len) override;
    void deleteBackward() override;

protected:
    bool canAttachWithIME() override;
    bool canDetachWithIME() override;
    const char* getContentText() override { return m_inputText.c_str(); }
    void refresh() override { updateTexture(m_inputText.empty() ? m_placeHolder : m_inputText); }

private:
    std::string m_inputText;
    std::string m_placeHolder;
    ccColor3B m_colorSpaceHolder;
    int m_nCharCount;
    int m_nMaxLength;
    CCTextFieldDelegate* m_pDelegate;
};

// Characters in a UTF-8 text of len bytes (continuation bytes do not count).
int utf8CharCount(const char* text, size_t len);

}  // namespace cocos2d
