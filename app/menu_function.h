#pragma once
// Named menu actions: the registry that a menu click consults after the menu's own built-in functions, and the
// owner interface that receives the clicks nobody else takes.
#include <map>
#include <string>

namespace cocos2d {
class CCObject;
}
class MenuLayer;

// A named action that menu items reach through their "function" value.
class IMenuFunction {
 public:
  virtual ~IMenuFunction() = default;

  // The default handles nothing.
  virtual bool execute(const char* function);
  // The default passes the function on to execute.
  virtual bool executeFromMenu(MenuLayer* layer, const char* function);
  // A non-null result replaces the text of an item whose "function" names this action.
  virtual const char* getLabel(const char* function);
};

// Action name -> action (not owned). A name ending in '*' is a prefix entry: it matches every function that
// begins with the text before the '*'.
extern std::map<std::string, IMenuFunction*> g_menuFunctions;

// Registers function under name; a name registered twice keeps the later pointer.
void addMenuFunction(const char* name, IMenuFunction* function);

// The entry registered under exactly this name, or null.
IMenuFunction* findMenuFunction(const char* name);

// Offers function to the registry: the exact entry first, then every prefix entry in name order. True as soon
// as one of them handled it.
bool executeRegisteredMenuFunction(MenuLayer* layer, const char* function);

// The owner of a menu layer (a game layer, a scene); it receives the clicks that no built-in or registered
// function took.
class IClickCallback {
 public:
  virtual void onClick(MenuLayer* layer, cocos2d::CCObject* sender, const char* function) = 0;

 protected:
  ~IClickCallback() = default;
};
