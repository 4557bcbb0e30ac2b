#pragma once
// The number fields of the editor's options popup take the digits 0-9 and nothing else, so what the field shows
// is the number that is stored.

namespace cocos2d {
class CCTextFieldTTF;
}

// True when text (len bytes) is one or more of the digits 0-9.
bool isDigitText(const char* text, int len);

// Makes the field refuse any typed text that is not digits; deleting and the Enter key work as before.
void acceptDigitsOnly(cocos2d::CCTextFieldTTF* field);
