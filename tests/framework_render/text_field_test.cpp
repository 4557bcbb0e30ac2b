/*
 * Exercises a text field through the same calls an input method makes: type() hands raw UTF-8
 * bytes and their length to insertText. SetUp retains the field, and TearDown detaches it from the
 * IME before releasing it and draining the autorelease pool.
 */
#include <gtest/gtest.h>

#include "framework/base/CCAutoreleasePool.h"
#include "framework/input/CCIMEDispatcher.h"
#include "framework/text/CCTextFieldTTF.h"

using namespace cocos2d;

namespace {

class TextFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        field = CCTextFieldTTF::textFieldWithPlaceHolder("your name", "Arial", 20);
        ASSERT_NE(field, nullptr);
        field->retain();
    }
    void TearDown() override {
        field->detachWithIME();
        field->release();
        CCPoolManager::sharedPoolManager()->pop();
    }
    void type(const std::string& text) { field->insertText(text.data(), static_cast<int>(text.size())); }
    CCTextFieldTTF* field = nullptr;
};

}  // namespace

TEST_F(TextFieldTest, CharacterLimit) {
    struct Case {
        const char* name;
        int limit;
        std::string before, insert, expected;
    };
    const std::string fifteen(15, 'x'), fourteen(14, 'x');
    // The limit counts characters, not bytes. An insertion that does not fit is refused whole, a
    // limit of 0 means no limit, and typed text stops at the first newline.
    const Case cases[] = {
        {"full field refuses one more", 15, fifteen, "y", fifteen},
        {"two into one free slot refuses both", 15, fourteen, "ab", fourteen},
        {"one into one free slot", 15, fourteen, "a", fourteen + "a"},
        {"a multibyte character counts once", 3, "a\xc3\xbc", "b", "a\xc3\xbc" "b"},
        {"chinese counts per character", 2, "", "\xe4\xb8\xad\xe6\x96\x87", "\xe4\xb8\xad\xe6\x96\x87"},
        {"no limit", 0, fifteen, fifteen, fifteen + fifteen},
        {"text ends at a newline", 0, "", "ab\ncd", "ab"},
    };
    for (const Case& c : cases) {
        // One field serves every case, so each case sets both the text and the limit before
        // typing.
        field->setString(c.before.c_str());
        field->setMaxLength(c.limit);
        type(c.insert);
        EXPECT_EQ(std::string(field->getString()), c.expected) << c.name;
    }
}

TEST_F(TextFieldTest, NewlineDetachesUnlessTheInsertionWasRefused) {
    ASSERT_TRUE(field->attachWithIME());
    field->setMaxLength(2);
    field->setString("ab");
    type("c\n");  // over the limit: dropped whole, the field stays attached
    EXPECT_STREQ(field->getString(), "ab");
    EXPECT_TRUE(CCIMEDispatcher::sharedDispatcher()->hasAttachedDelegate());
    // A newline that is accepted ends editing and detaches the field from the IME dispatcher.
    type("\n");
    EXPECT_FALSE(CCIMEDispatcher::sharedDispatcher()->hasAttachedDelegate()) << "the newline detached it";
}

TEST_F(TextFieldTest, PlaceholderAndDeleteBackward) {
    const CCSize placeholderSize = field->getContentSize();
    EXPECT_GT(placeholderSize.width, 0) << "an empty field shows its placeholder";
    EXPECT_STREQ(field->getString(), "");
    type("G\xc3\xbc");
    EXPECT_EQ(field->getCharCount(), 2);
    field->deleteBackward();
    EXPECT_STREQ(field->getString(), "G");
    EXPECT_EQ(field->getCharCount(), 1);
    field->deleteBackward();
    // The third call runs on an empty field and leaves it empty.
    field->deleteBackward();
    EXPECT_STREQ(field->getString(), "");
    // Once emptied, the field sizes itself to the placeholder again.
    EXPECT_EQ(field->getContentSize().width, placeholderSize.width);
}
