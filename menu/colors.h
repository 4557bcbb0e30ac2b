#pragma once
// The colour notation of game.ini: comma-separated hex colours of 3, 4, 6 or 8 digits ("fff", "0008", "80ff80",
// "ffffff80"); the 4th or the 7th and 8th digits are the opacity.
#include "framework/base/ccTypes.h"

// "0"-"9" -> 0-9, "a"-"f" and "A"-"F" -> 10-15, any other character -> 0.
int hexDigitValue(char c);

// Parses up to max colours of text into colours and alphas and returns how many it read. Empty tokens are
// skipped; a token of another length counts as the colour `unreadable` (white unless the caller says otherwise)
// at full opacity. A null text gives 0.
int parseColors(const char* text, cocos2d::ccColor3B* colours, GLubyte* alphas, int max,
                const cocos2d::ccColor3B& unreadable = cocos2d::ccWHITE);
