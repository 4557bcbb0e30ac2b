#pragma once
// A layer built from one game.ini menu section: full-screen menus, the heads-up display of a game and popups.
// It rebuilds itself in place when game.ini is reloaded, and carries out what its buttons, the back and menu
// keys, F9 and the automatic click ask for (the click road: built-in functions, then the registry of named
// menu functions, then the owner's IClickCallback).
#include <string>

#include "app/menu_function.h"
#include "app/reload_registry.h"
#include "framework/input/CCIMEDelegate.h"
#include "framework/menus/CCMenu.h"
#include "framework/nodes/CCLayer.h"
#include "menu/menu_section.h"

namespace cocos2d {
class CCTextFieldTTF;
}

// The tag of a menu layer's CCMenu among its children.
constexpr int kMenuNodeTag = 0x0F00BADE;

// Number of MenuLayer objects alive.
extern int g_liveMenuLayerCount;

// The menu of a MenuLayer: registers for touches with its layer's priority, ahead of the layer itself.
class MenuLayerMenu : public cocos2d::CCMenu {
 public:
  explicit MenuLayerMenu(int priority) : priority(priority) {}
  void registerWithTouchDispatcher() override;

  int priority;
};

class MenuLayer : public cocos2d::CCLayer, public cocos2d::CCIMEDelegate, public IOnReload {
 public:
  // Touch and keypad priorities of a layer with popup level p: its menu -128 - 10p, itself -123 - 10p (and it
  // swallows what its menu left when p != 0), keypad 128 + 10p.
  static constexpr int kMenuTouchPriority = -128;
  static constexpr int kLayerTouchPriority = -123;
  static constexpr int kKeypadPriority = 128;
  static constexpr int kPopupStep = 10;
  // F9 arrives as a touch with this id.
  static constexpr int kReloadKeyTouchId = 0x78;

  // A layer for section; callback (may be null) receives the clicks nobody else takes.
  static MenuLayer* create(const char* section, IClickCallback* callback);

  MenuLayer(const char* section, IClickCallback* callback);
  ~MenuLayer() override;

  bool init() override;
  void update(float dt) override;
  void onEnter() override;
  void onExit() override;
  void registerWithTouchDispatcher() override;
  bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
  bool keyBackClicked() override;
  bool keyMenuClicked() override;
  int getMenuPriority() override { return menuPriority_; }
  void onReload() override { buildMenu(); }

  // The selector of every button; the back key and the automatic click call it too.
  void onItemClicked(cocos2d::CCObject* sender);

  void setClickCallback(IClickCallback* callback) { clickCallback_ = callback; }
  IClickCallback* getClickCallback() const { return clickCallback_; }
  const std::string& getSection() const { return section_; }

  // The section's value with its templates (see MenuSectionReader); valid until game.ini is reloaded.
  const char* getValue(const char* key, int index, const char* def) const;
  int getIntValue(const char* key, int index, int def) const;

  // The first built node (children first, then buttons) whose "id" / "function" is exactly the text; null when
  // none.
  cocos2d::CCNode* findNodeById(const char* id);
  cocos2d::CCNode* findNodeByFunction(const char* function);

  // Builds or rebuilds the layer from its section.
  void buildMenu();

  // The CCMenu holding the buttons; null before the first build.
  cocos2d::CCMenu* getMenu() const;
  // The input field the keyboard types into; null when none.
  cocos2d::CCTextFieldTTF* getAttachedField() const { return attachedField_; }
  // Gives the keyboard to one of this layer's input fields, as a click on it does.
  void attachField(cocos2d::CCTextFieldTTF* field);
  float getAutoClickTimer() const { return autoClickTimer_; }

  static int getLiveCount() { return g_liveMenuLayerCount; }

 private:
  cocos2d::CCNode* findNodeByValue(const char* key, const char* text);
  cocos2d::CCNode* makeNode(const MenuItemSpec& item, cocos2d::CCNode* existing, bool& isNew);
  void removeItemNode(cocos2d::CCNode* node);
  void detachField();
  void clickFirstMenuItemWith(const char* key, bool nonZero);
  // Schedules the per-frame update while the automatic click is pending and the layer is on the stage, and
  // unschedules it otherwise.
  void scheduleAutoClick();

  MenuSectionReader reader_;
  std::string section_;
  IClickCallback* clickCallback_;
  cocos2d::CCTextFieldTTF* attachedField_ = nullptr;
  float autoClickTimer_ = 0.0f;
  int menuPriority_ = kKeypadPriority;
  int popup_ = 0;
};
