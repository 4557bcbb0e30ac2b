/*
 * Parses game.ini colour lists by splitting the text on commas. The length of each token picks the
 * form: the short form repeats each digit, and the long form uses two digits per channel. An
 * optional last digit or pair gives the opacity.
 */
#include "menu/colors.h"

#include <cstring>
#include <string>

namespace {
// Colour lists are worked on in a copy of this many characters; the rest of a longer value is ignored.
constexpr size_t kWorkingCopyLength = 199;

GLubyte twoDigits(const char* digits) {
  return static_cast<GLubyte>(hexDigitValue(digits[0]) * 16 + hexDigitValue(digits[1]));
}
// Multiplying by 17 repeats the digit, so "a" gives 10 * 17 = 170, the same as "aa".
GLubyte oneDigit(char digit) { return static_cast<GLubyte>(hexDigitValue(digit) * 17); }
}  // namespace

int hexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

int parseColors(const char* text, cocos2d::ccColor3B* colours, GLubyte* alphas, int max,
                const cocos2d::ccColor3B& unreadable) {
  if (!text || max <= 0) return 0;
  const std::string copy(text, strnlen(text, kWorkingCopyLength));
  int count = 0;
  size_t start = 0;
  // start can equal size after a trailing comma, so a final empty token is seen and skipped. count
  // < max keeps writes inside the caller's arrays.
  while (start <= copy.size() && count < max) {
    size_t end = copy.find(',', start);
    if (end == std::string::npos) end = copy.size();
    const std::string token = copy.substr(start, end - start);
    start = end + 1;
    if (token.empty()) continue;
    cocos2d::ccColor3B& colour = colours[count];
    GLubyte& alpha = alphas[count];
    alpha = 255;
    const char* t = token.c_str();
    switch (token.size()) {
      case 3:
      case 4:
        colour = cocos2d::ccc3(oneDigit(t[0]), oneDigit(t[1]), oneDigit(t[2]));
        if (token.size() == 4) alpha = oneDigit(t[3]);
        break;
      case 6:
      case 8:
        // "80ff80" gives 128, 255, 128 at alpha 255.
        colour = cocos2d::ccc3(twoDigits(t), twoDigits(t + 2), twoDigits(t + 4));
        if (token.size() == 8) alpha = twoDigits(t + 6);
        break;
      default:
        // Unreadable: a defined colour rather than whatever the caller's array held.
        colour = unreadable;
        break;
    }
    ++count;
  }
  return count;
}
