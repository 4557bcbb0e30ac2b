/*
 * Maps a menu item's function text to a built-in action and its argument. It also builds the store
 * search address from an environment variable or the default store.
 */
#include "menu/builtin_functions.h"

#include <cstdlib>
#include <cstring>

namespace {
const char* const kDefaultStore = "https://www.ostrevale.com";
const char* const kStoreSearchPath = "/store/search?q=pub:Ostrevale";
}  // namespace

BuiltinCall classifyBuiltinFunction(const char* function) {
  // A null function becomes empty, which matches no entry and gives None.
  if (!function) function = "";
  BuiltinCall call;
  if (std::strcmp(function, "exit") == 0) {
    call.kind = BuiltinFunction::Exit;
  } else if (std::strncmp(function, "menu,", 5) == 0) {
    call.kind = BuiltinFunction::OpenMenu;
    call.argument = function + 5;
  } else if (std::strcmp(function, "close_menu") == 0) {
    call.kind = BuiltinFunction::CloseMenu;
  } else if (std::strcmp(function, "toggle_sound") == 0) {
    call.kind = BuiltinFunction::ToggleSound;
  } else if (std::strcmp(function, "url_store") == 0) {
    call.kind = BuiltinFunction::UrlStore;
    call.argument = storeSearchUrl();
  } else if (std::strncmp(function, "url,", 4) == 0) {
    call.kind = BuiltinFunction::OpenUrl;
    call.argument = function + 4;
  }
  return call;
}

std::string storeSearchUrl() {
  const char* store = std::getenv("BRELLOQUIN_STORE");
  std::string base = store && *store ? store : kDefaultStore;
  if (base.rfind("http://", 0) != 0 && base.rfind("https://", 0) != 0) base = "https://" + base;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + kStoreSearchPath;
}
