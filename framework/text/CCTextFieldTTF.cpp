/*
 * Implements a text field on top of CCLabelTTF. Typed text arrives through insertText and
 * deleteBackward, which keep a UTF-8 character count in step with m_inputText and call refresh.
 * refresh renders either the typed text or, while that is empty, the placeholder. Every event is
 * first offered to the optional delegate, which can take it over by returning true. Attaching and
 * detaching also switch the window's keyboard state.
 */
#include "framework/text/CCTextFieldTTF.h"

#include <cstring>

#include "framework/director/CCDirector.h"
#include "framework/platform/CCEGLViewProtocol.h"

namespace cocos2d {

// Counts each byte that is not a continuation byte (10xxxxxx). Example: "é" is C3 A9; C3 counts
// and A9 does not, which gives 1.
int utf8CharCount(const char* text, size_t len) {
    int count = 0;
    for (size_t i = 0; i < len; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++count;
    return count;
}

CCTextFieldTTF::CCTextFieldTTF()
    : m_colorSpaceHolder(ccc3(127, 127, 127)), m_nCharCount(0), m_nMaxLength(0), m_pDelegate(nullptr) {}

CCTextFieldTTF::~CCTextFieldTTF() = default;

CCTextFieldTTF* CCTextFieldTTF::textFieldWithPlaceHolder(const char* placeholder, const char* fontName,
                                                         float fontSize) {
    CCTextFieldTTF* field = new CCTextFieldTTF();
    if (field->initWithPlaceHolder(placeholder, fontName, fontSize))
        return static_cast<CCTextFieldTTF*>(field->autorelease());
    delete field;
    return nullptr;
}

CCTextFieldTTF* CCTextFieldTTF::textFieldWithPlaceHolder(const char* placeholder, const CCSize& dimensions,
                                                         CCTextAlignment alignment, const char* fontName,
                                                         float fontSize) {
    CCTextFieldTTF* field = new CCTextFieldTTF();
    if (field->initWithPlaceHolder(placeholder, dimensions, alignment, fontName, fontSize))
        return static_cast<CCTextFieldTTF*>(field->autorelease());
    delete field;
    return nullptr;
}

bool CCTextFieldTTF::initWithPlaceHolder(const char* placeholder, const char* fontName, float fontSize) {
    m_placeHolder = placeholder ? placeholder : "";
    return initWithString("", fontName, fontSize);
}

bool CCTextFieldTTF::initWithPlaceHolder(const char* placeholder, const CCSize& dimensions,
                                         CCTextAlignment alignment, const char* fontName, float fontSize) {
    m_placeHolder = placeholder ? placeholder : "";
    return initWithString("", fontName, fontSize, dimensions, alignment, kCCVerticalTextAlignmentTop);
}

// The window keyboard is opened only after the base class accepts the attach; with no OpenGL view
// the attach still succeeds.
bool CCTextFieldTTF::attachWithIME() {
    if (!CCIMEDelegate::attachWithIME()) return false;
    if (CCEGLViewProtocol* view = CCDirector::sharedDirector()->getOpenGLView()) view->setIMEKeyboardState(true);
    return true;
}

bool CCTextFieldTTF::detachWithIME() {
    if (!CCIMEDelegate::detachWithIME()) return false;
    if (CCEGLViewProtocol* view = CCDirector::sharedDirector()->getOpenGLView()) view->setIMEKeyboardState(false);
    return true;
}

// With no delegate the attach is allowed; a delegate returning true turns this false and refuses
// it.
bool CCTextFieldTTF::canAttachWithIME() { return !(m_pDelegate && m_pDelegate->onTextFieldAttachWithIME(this)); }

bool CCTextFieldTTF::canDetachWithIME() { return !(m_pDelegate && m_pDelegate->onTextFieldDetachWithIME(this)); }

void CCTextFieldTTF::setString(const char* text) {
    m_inputText = text ? text : "";
    m_nCharCount = utf8CharCount(m_inputText.data(), m_inputText.size());
    refresh();
}

void CCTextFieldTTF::setPlaceHolder(const char* text) {
    m_placeHolder = text ? text : "";
    // The placeholder is re-rendered only while it is the text on show.
    if (m_inputText.empty()) refresh();
}

// Everything from the first newline on is cut away. Example: "ab\ncd" appends "ab", offers the
// newline to the delegate and then detaches, while "cd" is discarded.
void CCTextFieldTTF::insertText(const char* text, int len) {
    if (!text || len <= 0) return;
    std::string insert(text, static_cast<size_t>(len));
    const size_t newline = insert.find('\n');
    if (newline != std::string::npos) insert.erase(newline);

    if (!insert.empty()) {
        // A delegate that takes the text also ends the call, so the newline is not handled either.
        if (m_pDelegate && m_pDelegate->onTextFieldInsertText(this, insert.c_str(), static_cast<int>(insert.size())))
            return;
        const int count = utf8CharCount(insert.data(), insert.size());
        // Over the limit the whole insertion is dropped, newline handling included.
        if (m_nMaxLength != 0 && m_nCharCount + count > m_nMaxLength) return;
        m_nCharCount += count;
        m_inputText += insert;
        refresh();
    }
    if (newline == std::string::npos) return;
    if (m_pDelegate && m_pDelegate->onTextFieldInsertText(this, "\n", 1)) return;
    detachWithIME();
}

void CCTextFieldTTF::deleteBackward() {
    if (m_inputText.empty()) return;
    size_t cut = m_inputText.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(m_inputText[cut]) & 0xC0) == 0x80) --cut;
    const std::string removed = m_inputText.substr(cut);
    if (m_pDelegate &&
        m_pDelegate->onTextFieldDeleteBackward(this, removed.c_str(), static_cast<int>(removed.size())))
        return;
    m_inputText.erase(cut);
    --m_nCharCount;
    refresh();
}

void CCTextFieldTTF::draw() {
    if (m_pDelegate && m_pDelegate->onDraw(this)) return;
    if (!m_inputText.empty()) {
        CCLabelTTF::draw();
        return;
    }
    // While the field is empty, the placeholder colour is swapped into the sprite's colour for
    // this one draw and the original is put back afterwards.
    const ccColor3B color = m_sColor;
    m_sColor = m_colorSpaceHolder;
    CCLabelTTF::draw();
    m_sColor = color;
}

}  // namespace cocos2d
