#pragma once

namespace cocos2d {

// A modal notice box (through the platform's message box, which tests can answer or record).
void CCMessageBox(const char* msg, const char* title);

// A printf-style line on stderr for diagnostics.
void CCLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace cocos2d
