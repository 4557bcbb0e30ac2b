/*
 * Keeps a global map from names to actions and routes a menu function string through it. The exact
 * name is tried first, then every '*' prefix entry, stopping at the first action that reports it
 * handled the call.
 */
#include "app/menu_function.h"

#include <cstring>

std::map<std::string, IMenuFunction*> g_menuFunctions;

bool IMenuFunction::execute(const char*) { return false; }

bool IMenuFunction::executeFromMenu(MenuLayer*, const char* function) { return execute(function); }

const char* IMenuFunction::getLabel(const char*) { return nullptr; }

void addMenuFunction(const char* name, IMenuFunction* function) {
  if (name) g_menuFunctions[name] = function;
}

IMenuFunction* findMenuFunction(const char* name) {
  if (!name) return nullptr;
  const auto it = g_menuFunctions.find(name);
  return it == g_menuFunctions.end() ? nullptr : it->second;
}

bool executeRegisteredMenuFunction(MenuLayer* layer, const char* function) {
  // A null function becomes empty text, so strncmp below never reads a null pointer. Empty text
  // matches only an exact "" entry or a bare "*" entry, whose prefix length is 0.
  if (!function) function = "";
  if (IMenuFunction* exact = findMenuFunction(function)) {
    if (exact->executeFromMenu(layer, function)) return true;
  }
  // Copy the entries first: an action may register further names while it runs.
  const std::map<std::string, IMenuFunction*> entries = g_menuFunctions;
  for (const auto& [name, action] : entries) {
    if (!action || name.empty() || name.back() != '*') continue;
    const size_t prefixLength = name.size() - 1;
    if (std::strncmp(function, name.c_str(), prefixLength) != 0) continue;
    if (action->executeFromMenu(layer, function)) return true;
  }
  return false;
}
