#pragma once
#include <functional>
#include <string>

namespace os {

// One request for a modal box. yesNo is false for a plain notice (one OK button).
struct MessageBoxRequest {
  std::string title;
  std::string text;
  bool yesNo = false;
};

// Answers a box instead of the screen; its result is the answer of a Yes/No box (ignored for notices).
using MessageBoxHandler = std::function<bool(const MessageBoxRequest&)>;

// Replaces the way boxes are shown (tests record or answer them). An empty handler restores the default:
// an SDL box while the program has SDL's video running and BRELLOQUIN_DIALOGS is not "stderr", otherwise
// a line on stderr (and "No" for Yes/No questions), so headless runs never block on a box.
void setMessageBoxHandler(MessageBoxHandler handler);

// A modal notice with one OK button.
void showMessageBox(const std::string& title, const std::string& text);

// A modal Yes/No question; true for Yes.
bool askYesNo(const std::string& title, const std::string& text);

}  // namespace os
