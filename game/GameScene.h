#pragma once

#include <string>

#include "menu/ScaledScene.h"

// The scene every game is played in: the game's heads-up display and one game layer, chosen by the name's
// form: a name containing "trouble" plays the trouble mode, a name beginning with "level" a puzzle level, any
// other name the bottle mode of that game.ini section.
class GameScene : public ScaledScene {
 public:
  // Null when the scene or its game layer cannot be made (for example a section without bricks).
  static GameScene* create(const char* name);
  explicit GameScene(const char* name) : name_(name ? name : "") {}
  ~GameScene() override;
  bool init() override;

  const std::string& getName() const { return name_; }

  enum class LayerKind { Trouble, Puzzle, Bottle };
  static LayerKind layerKindFor(const std::string& name);

 private:
  std::string name_;
};
