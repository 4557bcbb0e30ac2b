#pragma once
// Asks for the player's name after a game; the score enters its table when the scene is left.

#include <string>

#include "menu/ScaledScene.h"

class MenuLayer;

class HighscoreEntryScene : public ScaledScene {
 public:
  // Null when the table is full and the score is below its last entry.
  static HighscoreEntryScene* create(const std::string& table, int score, int level);
  ~HighscoreEntryScene() override;
  bool init() override;
  // Stores the name and the entry (nothing for a score of 0), whatever makes the scene stop running.
  void onExit() override;

 private:
  HighscoreEntryScene(const std::string& table, int score, int level);
  std::string m_table;
  int m_score;
  int m_level;
  // The menu that holds the name field; the field itself is looked up when needed, because a reload of
  // game.ini rebuilds the menu's nodes.
  MenuLayer* m_menu = nullptr;
  bool m_stored = false;
};
