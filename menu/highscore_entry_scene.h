#pragma once
// Asks for the player's name after a game; the score enters its table when the scene is left.

#include <string>

#include "framework/input/CCTouchDelegate.h"
#include "framework/text/CCTextFieldTTF.h"
#include "menu/ScaledScene.h"

class MenuLayer;

class HighscoreEntryScene : public ScaledScene,
                            public cocos2d::CCTouchDelegate,
                            public cocos2d::CCTextFieldDelegate {
 public:
  // Null when the score is 0 or the table is full and the score is below its last entry.
  static HighscoreEntryScene* create(const std::string& table, int score, int level);
  ~HighscoreEntryScene() override;
  bool init() override;
  // The name field takes the keyboard at once, and Enter is taken as a press of the menu's back ("Done") button.
  void onEnter() override;
  // Stores the name and the entry, whatever makes the scene stop running.
  void onExit() override;

  // Enter arrives as a key touch whether or not the field has the keyboard.
  bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
  // The field takes no more than a table entry stores, so the name shown is the name kept.
  bool onTextFieldInsertText(cocos2d::CCTextFieldTTF* sender, const char* text, int len) override;

 private:
  HighscoreEntryScene(const std::string& table, int score, int level);
  cocos2d::CCTextFieldTTF* nameField() const;
  std::string m_table;
  int m_score;
  int m_level;
  // The menu that holds the name field; the field itself is looked up when needed, because a reload of
  // game.ini rebuilds the menu's nodes.
  MenuLayer* m_menu = nullptr;
  bool m_stored = false;
};
