/*
 * Routes every notice and Yes/No question through one chain: a test handler when one is set, else
 * an SDL box while video runs, else a line on stderr. A question that cannot be shown returns
 * false, so callers take it as No.
 */
#include "os/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace os {
namespace {

// A function-local static, so the handler exists on first use whatever order static objects are
// initialised in.
MessageBoxHandler& handlerSlot() {
  static MessageBoxHandler handler;
  return handler;
}

bool screenAvailable() {
  const char* mode = std::getenv("BRELLOQUIN_DIALOGS");
  if (mode && std::strcmp(mode, "stderr") == 0) return false;
  return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

bool showOnScreen(const MessageBoxRequest& request, bool& answer) {
  if (!request.yesNo) {
    answer = false;
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, request.title.c_str(), request.text.c_str(),
                                    nullptr) == 0;
  }
  // Escape picks No (id 0) and Return picks Yes (id 1); only id 1 counts as Yes.
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
  };
  SDL_MessageBoxData data{};
  data.flags = SDL_MESSAGEBOX_INFORMATION;
  data.title = request.title.c_str();
  data.message = request.text.c_str();
  data.numbuttons = 2;
  data.buttons = buttons;
  int pressed = 0;
  if (SDL_ShowMessageBox(&data, &pressed) != 0) return false;
  answer = pressed == 1;
  return true;
}

bool show(const MessageBoxRequest& request) {
  if (const MessageBoxHandler& handler = handlerSlot()) return handler(request);
  bool answer = false;
  // A box that SDL fails to show falls through to stderr as well.
  if (screenAvailable() && showOnScreen(request, answer)) return answer;
  std::fprintf(stderr, "%s: %s%s\n", request.title.c_str(), request.text.c_str(),
               request.yesNo ? " (answered No)" : "");
  return false;
}

}  // namespace

void setMessageBoxHandler(MessageBoxHandler handler) { handlerSlot() = std::move(handler); }

void showMessageBox(const std::string& title, const std::string& text) { show({title, text, false}); }

bool askYesNo(const std::string& title, const std::string& text) { return show({title, text, true}); }

}  // namespace os
