#pragma once
// One highscore table shown through a game.ini menu section whose text items "score<i>", "level<i>" and
// "name<i>" receive row i.

#include <string>

#include "menu/ScaledScene.h"

class HighscoreScene : public ScaledScene {
 public:
  static HighscoreScene* create(const std::string& table, const std::string& menu);
  ~HighscoreScene() override;
  bool init() override;

 private:
  HighscoreScene(const std::string& table, const std::string& menu);
  std::string m_table;
  std::string m_menu;
};
