#include "game/digit_field.h"

#include "framework/text/CCTextFieldTTF.h"

namespace {

class DigitsOnly : public cocos2d::CCTextFieldDelegate {
 public:
  bool onTextFieldInsertText(cocos2d::CCTextFieldTTF*, const char* text, int len) override {
    // The field hands the Enter key over as "\n" after the text; it closes the keyboard and must pass.
    if (len == 1 && text[0] == '\n') return false;
    return !isDigitText(text, len);
  }
};

}  // namespace

bool isDigitText(const char* text, int len) {
  if (!text || len <= 0) return false;
  for (int i = 0; i < len; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

void acceptDigitsOnly(cocos2d::CCTextFieldTTF* field) {
  // One stateless delegate serves every field; it outlives them all.
  static DigitsOnly delegate;
  if (field) field->setDelegate(&delegate);
}
