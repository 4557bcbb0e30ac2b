#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/menu_function.h"
#include "app/reload_registry.h"
#include "framework/nodes/CCLayer.h"
#include "game/Random.h"
#include "game/point_bonus.h"
#include "game/trouble_rules.h"
#include "game/trouble_touch.h"

namespace cocos2d {
class CCSprite;
class CCTouch;
class CCEvent;
class CCLabelProtocol;
}  // namespace cocos2d
class MenuLayer;

// The game layer of the trouble mode: bricks drop into a 7 x 10 field from a spawn row above it, groups of a
// colour with a straight run of three clear, and the game ends when a brick comes to rest in the spawn row.
// The board rules live in game/trouble_rules.h; this layer keeps the sprites and turns the rules' results
// into actions, samples and particles.
class LevelPuzzleTrouble : public cocos2d::CCLayer, public IClickCallback, public IOnReload {
 public:
  // The layer for the game section name with the scene's HUD; null when the section defines no brick type.
  static LevelPuzzleTrouble* create(const char* name, MenuLayer* hud);

  LevelPuzzleTrouble(const char* name, MenuLayer* hud);
  ~LevelPuzzleTrouble() override;

  bool init() override;
  void update(float dt) override;

  bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
  void ccTouchMoved(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
  void ccTouchEnded(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
  void ccTouchCancelled(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;

  void onClick(MenuLayer* layer, cocos2d::CCObject* sender, const char* function) override;
  // Reads the bonus rules again and shows the game in the rebuilt HUD.
  void onReload() override;

  int drawBrickType();
  void placeBrickSprite(int col, int row);
  void startLevel();

  // Clears what the brick at the cell sets off; the number of bricks cleared.
  int resolveAt(int col, int row, bool instant, bool withJokers);
  // 0 for nothing, -1 for a bonus brick, else the kind of the brick removed.
  int killBrick(int col, int row, bool points, bool particles);
  // Clears every group of steady bricks; whether it cleared any.
  bool clearSettledGroups();
  bool showNextCombo();
  void removeMarkedChildren();
  void showFloatingPoints(int col, int row, int64_t points);

  // Puts bricks of the given tags on the board, at their cells' centres, in place of what was there.
  void placeTags(const trouble::Board& tags);

  // Read access for tests and the HUD.
  cocos2d::CCSprite* brickAt(int col, int row) const { return grid_.at(col, row); }
  cocos2d::CCSprite* pointBonusAt(int col, int row) const { return pointBonusSprite_.at(col, row); }
  int getScore() const { return score_; }
  int getLevel() const { return level_; }
  int getBricksToNextLevel() const { return bricksToNextLevel_; }
  float getDropDelay() const { return dropDelay_; }
  bool isGameOverShown() const { return gameOverShown_; }
  int getWarningColumn() const { return warningColumn_; }
  int getComboIndex() const { return comboIndex_; }
  int getPoolCount(int type) const { return poolCount_[type]; }
  int getBrickCount() const { return brickCount_; }
  const trouble::Rules& getRules() const { return rules_; }
  const std::vector<std::string>& getBonusSections() const { return bonusSections_; }
  Random& getRandom() { return random_; }

  // The tag of the sprites that show the offered combo shape.
  static constexpr int kComboSpriteTag = static_cast<int>(0xDEADBEEFu);

 private:
  void readBrickTypes();
  void readCombos();
  void readBonusRules();
  // Score, level and best score in the HUD.
  void showHud();
  // One of this layer's own popups is open: the game waits behind it.
  bool hasOpenPopup() const;
  void fillInitialBoard();
  // The HUD's label with this id, looked up on each use: a reload of game.ini rebuilds the HUD's nodes.
  cocos2d::CCLabelProtocol* hudLabel(const char* id) const;
  void showLevel();
  cocos2d::CCSprite* takeBrick(int type);
  cocos2d::CCSprite* makeBonusBrick(int bonus);
  trouble::Board describeBoard() const;
  bool isPinned(const cocos2d::CCSprite* sprite) const;
  void scoreClear(int n, int col, int row);
  void placePointBonus(int n);
  void hitCombo();
  void addParticle(const char* file, float x, float y, float flightSeconds = 0, float goalX = 0, float goalY = 0);
  void removeNode(cocos2d::CCNode* node);
  void dropBrick();
  void runWarningLight(float dt);
  void rollScore(float dt);
  // Whether the score label has not yet reached the score.
  bool isScoreRolling() const;
  void runComboTimers(float dt);
  // Each returns whether it changed the board.
  bool removeFadedBricks();
  bool applyGravity(bool endsGame);
  bool fallBricks(float dt);
  // While held, the board's bricks keep their actions (a spawn wait, a fade) where they are.
  void holdBoard(bool hold);
  void releaseHeldBricks();
  void agePointBonuses(float dt);
  trouble::BoardPoint touchPoint(cocos2d::CCTouch* touch) const;

  std::string section_;
  int brickCount_ = 0;
  std::array<std::array<cocos2d::CCSprite*, trouble::kPoolSize>, trouble::kMaxBrickTypes> pools_{};
  std::array<int, trouble::kMaxBrickTypes> poolCount_{};
  trouble::Rules rules_;
  template <class T>
  using CellGrid = board::Grid<T, trouble::kColumns, trouble::kRows>;
  CellGrid<cocos2d::CCSprite*> grid_;
  CellGrid<cocos2d::CCSprite*> pointBonusSprite_;
  CellGrid<float> pointBonusTime_;
  CellGrid<std::string> pointBonusSection_;
  std::string landingSample_;
  std::array<std::string, trouble::kMaxBrickTypes> brickSection_;
  std::vector<board::PointBonusDef> pointBonuses_;
  MenuLayer* hud_;
  int score_ = 0;
  int scoreMul1_ = 0;
  int scoreMul2_ = 0;
  std::vector<std::string> bonusSections_;
  int level_ = 1;
  int bricksToNextLevel_ = 0;
  cocos2d::CCSprite* heldSprite_ = nullptr;
  cocos2d::CCSprite* targetSprite_ = nullptr;
  cocos2d::CCSprite* targetContent_ = nullptr;  // what the target cell held when it was chosen
  int heldCol_ = 0, heldRow_ = 0, targetCol_ = 0, targetRow_ = 0;
  int touchId_ = -1;
  float tapTimer_ = 0;
  int lastTapCol_ = -1, lastTapRow_ = -1;
  float scoreTickTimer_ = 0;
  float dropTimer_ = 0;
  bool gameOverShown_ = false;
  bool hudStale_ = false;
  int warningColumn_ = -1;
  float warningPhase_ = 0;
  float dropDelay_ = 0;
  std::vector<trouble::ComboShape> combos_;
  int comboIndex_ = -1;
  int comboBrickType_ = 0;
  float comboShowTimer_ = 0;
  float nextComboTimer_ = 2.0f;
  Random random_;
  bool boardHeld_ = false;
  // The bricks whose actions are held; retained until they go on.
  std::vector<cocos2d::CCSprite*> heldBricks_;
};
