#pragma once
// The "function" values that a menu layer carries out itself, before the registry and the owner see a click.
#include <string>

enum class BuiltinFunction {
  None,         // not built in: the registry, then the owner
  Exit,         // "exit": the program ends
  OpenMenu,     // "menu," + section: that menu scene, through the section's transition
  CloseMenu,    // "close_menu": the layer removes itself (closes a popup)
  ToggleSound,  // "toggle_sound": flips the sound setting and relabels the item
  UrlStore,     // "url_store": the store's search page for the maker
  OpenUrl,      // "url," + address: the address in the browser
};

struct BuiltinCall {
  BuiltinFunction kind = BuiltinFunction::None;
  std::string argument;  // the section of OpenMenu, the address of OpenUrl and UrlStore
};

// Matches function against the built-in table, in its order. A null function is "".
BuiltinCall classifyBuiltinFunction(const char* function);

// The store search page: BRELLOQUIN_STORE (a host, or an address with its http:// or https:// scheme) or the
// built-in store, then "/store/search?q=pub:Ostrevale".
std::string storeSearchUrl();
