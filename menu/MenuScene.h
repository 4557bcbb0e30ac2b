#pragma once
// A full-screen menu: a scaled scene showing one MenuLayer built from a game.ini section.
#include <string>

#include "menu/ScaledScene.h"

class MenuLayer;

class MenuScene : public ScaledScene {
 public:
  // The scene of section; a section that game.ini lacks gives an empty menu.
  static MenuScene* create(const char* section);

  explicit MenuScene(const char* section) : section_(section ? section : "") {}
  bool init() override;

  MenuLayer* getMenuLayer() const { return menuLayer_; }
  const std::string& getSection() const { return section_; }

 private:
  std::string section_;
  MenuLayer* menuLayer_ = nullptr;
};
