#pragma once

#include <cstdint>
#include <deque>
#include <list>
#include <string>
#include <vector>

#include "app/menu_function.h"
#include "app/reload_registry.h"
#include "framework/nodes/CCLayer.h"
#include "game/Random.h"
#include "game/bottle_combos.h"
#include "game/bottle_rules.h"
#include "game/bottle_snapshot.h"

class MenuLayer;
namespace cocos2d {
class CCMenuItem;
class CCParticleSystemQuad;
class CCProgressTimer;
class CCSprite;
}  // namespace cocos2d

// The game layer of the bottle modes: an 8 x 9 board of bricks whose rules come from one game.ini section.
// Drag a brick onto a neighbour to swap, double-tap a group to clear it into the bottles; fill every bottle to
// win the level. The rules themselves are plain functions (bottle_*.h); this layer keeps the sprites, reads
// game.ini and turns the rules' results into actions, sounds and popups.
class LevelLayer : public cocos2d::CCLayer, public IClickCallback, public IOnReload {
 public:
  using HitComboEntry = bottle::HitComboEntry;
  using HitComboDef = bottle::HitComboDef;
  using PointBonusDef = bottle::PointBonusDef;

  static constexpr int kColumns = bottle::kColumns;
  static constexpr int kRows = bottle::kRows;
  static constexpr int kMaxTypes = bottle::kMaxBrickTypes;
  // Sprites made per brick type: one per cell.
  static constexpr int kPoolSize = kColumns * kRows;
  // z orders inside the layer.
  static constexpr int kPointBonusZ = 1;
  static constexpr int kPopupZ = 10;

  static LevelLayer* create(const char* section, MenuLayer* hud);
  LevelLayer(const char* section, MenuLayer* hud);
  ~LevelLayer() override;

  bool init() override;
  void update(float dt) override;
  bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
  void ccTouchMoved(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
  void ccTouchEnded(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
  void ccTouchCancelled(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
  void onClick(MenuLayer* layer, cocos2d::CCObject* sender, const char* function) override;
  void onReload() override;

  // Set-up (board, draws, goals, HUD).
  int drawBrickType();
  void fillBoard();
  void setupLevelGoals();
  void updateBottleDisplay();
  void placeBrickSprite(int col, int row);

  // Clears, scoring and bottles.
  int resolveAt(int col, int row, bool countOnly);
  int killBrick(int col, int row, bool withPoints, bool withParticles);
  void onBrickReachedBottle(cocos2d::CCNode* node);
  void showFloatingPoints(float x, float y, int64_t points);
  void showFloatingPoints(int col, int row, int64_t points);
  void removeNode(cocos2d::CCNode* node);
  // Every cell killed without points or effects.
  void clearBoard();
  // Clears the board and puts a brick of each cell's tag there (0 empty, t + 1 a brick, ~b a bonus brick).
  void placeTags(const bottle::TagGrid& tags);

  // Board state.
  bool isBoardStuck() const;

  // Undo.
  void xferState(core::xfer::VirtualBase& transfer);
  void takeUndoSnapshot();
  void restoreUndoSnapshot();

  // Read access for the HUD wiring and for tests.
  const std::string& getSection() const { return section_; }
  cocos2d::CCSprite* brickAt(int col, int row) const { return grid_.at(col, row); }
  int tagAt(int col, int row) const;
  bottle::TagGrid tagGrid() const;
  const bottle::Rules& rules() const { return rules_; }
  int getScore() const { return score_; }
  int getLevel() const { return level_; }
  int getQuota(int type) const { return quota_[type]; }
  int getBrickCount() const { return brickCount_; }
  int getPoolCount(int type) const { return poolCount_[type]; }
  const std::deque<HitComboEntry>& getHistory() const { return history_; }
  const std::deque<int>& getDeck() const { return deck_; }
  const std::vector<std::string>& getBonusSections() const { return bonusSections_; }
  const std::vector<HitComboDef>& getHitCombos() const { return hitCombos_; }
  Random& getRandom() { return random_; }
  bool isUndoAvailable() const { return undoAvailable_; }
  bool isSettling() const { return refillPending_ || falling_; }
  bool isLevelWon() const { return levelWon_; }
  cocos2d::CCSprite* pointBonusAt(int col, int row) const { return pointBonus_.at(col, row); }
  float pointBonusTimeAt(int col, int row) const { return pointBonusTime_.at(col, row); }
  cocos2d::CCProgressTimer* progressBar(int type) const { return progressBar_[type]; }

 private:
  int brickTagOf(const std::string& brickSection) const;
  void readBonusRules();
  cocos2d::CCSprite* takeFromPool(int type);
  cocos2d::CCSprite* makeBonusSprite(int bonus);
  void startPointBonus(int bricks);
  void afterClear(int col, int row, int count);
  bool wonTest();
  void dropHitComboBonus();
  void settle(float dt);
  // Clearable bricks wobble once the hint timer has run out, when allowed; every other brick stands straight.
  void showHints(bool allowed);
  // How long the per-frame update has nothing to do: 0 while anything moves or rolls, else until the first
  // countdown that matters runs out (kRestUntilWoken when none does).
  float restSeconds(bool behindPopup) const;
  void findHintedCells();
  void rollScoreLabel(float dt);
  void agePointBonuses(float dt);
  void setScoreLabel();
  void wrapProgressBar(int type);
  void refreshHud();
  void putBack(cocos2d::CCSprite* sprite, int col, int row);
  void dropDrag();
  void enableUndoButton(bool enabled);
  void applySnapshot(const bottle::Snapshot& snapshot);
  bottle::Snapshot makeSnapshot() const;
  cocos2d::CCPoint touchCell(cocos2d::CCTouch* touch) const;
  float sectionFloat(const char* key, const char* def) const;
  // A particle effect of the file at the point, running the action and removed when it ends; null when the
  // file gives none.
  cocos2d::CCParticleSystemQuad* addEffect(const char* file, const cocos2d::CCPoint& at, cocos2d::CCAction* action);

  std::string section_;
  int brickCount_ = 0;
  std::vector<cocos2d::CCSprite*> pools_[kMaxTypes];
  int poolCount_[kMaxTypes] = {};
  std::vector<int> chances_;
  int kind_[kMaxTypes] = {};
  board::Grid<cocos2d::CCSprite*, kColumns, kRows> grid_;
  board::Grid<cocos2d::CCSprite*, kColumns, kRows> pointBonus_;
  board::Grid<float, kColumns, kRows> pointBonusTime_;
  board::Grid<std::string, kColumns, kRows> pointBonusSection_;
  bool refillPending_ = false;
  bool falling_ = false;
  std::string dropSample_;
  std::string brickSection_[kMaxTypes];
  MenuLayer* hud_;
  cocos2d::CCNode* scoreLabel_ = nullptr;
  int score_ = 0;
  int scoreMul1_ = 0;
  int scoreMul2_ = 0;
  std::vector<HitComboDef> hitCombos_;
  std::deque<HitComboEntry> history_;
  std::vector<std::string> bonusSections_;
  std::vector<PointBonusDef> pointBonuses_;
  int level_ = 1;
  int quota_[kMaxTypes] = {};
  int initialQuota_[kMaxTypes] = {};
  cocos2d::CCNode* bricksLabel_[kMaxTypes] = {};
  cocos2d::CCProgressTimer* progressBar_[kMaxTypes] = {};
  cocos2d::CCNode* glow_[kMaxTypes] = {};
  cocos2d::CCNode* levelLabel_ = nullptr;
  cocos2d::CCSprite* held_ = nullptr;
  cocos2d::CCSprite* swapTarget_ = nullptr;
  int heldCol_ = 0, heldRow_ = 0;
  int targetCol_ = 0, targetRow_ = 0;
  bool dragFailed_ = false;
  int touchId_ = -1;
  float doubleTapTimer_ = 0.0f;
  int lastTapCol_ = -1, lastTapRow_ = 0;
  float scoreTimer_ = 0.0f;
  bool levelWon_ = false;
  bool gameOverShown_ = false;
  bool hudStale_ = false;
  float hintPhase_ = 0.0f;
  float hintTimer_ = 0.0f;
  // The board the hinted cells were found on: the group search runs again only when a brick has changed.
  bottle::TagGrid hintTags_;
  board::Grid<bool, kColumns, kRows> hinted_;
  bool hintsFound_ = false;
  Random random_;
  std::vector<uint8_t> undoBuffer_;
  bool undoAvailable_ = false;
  cocos2d::CCMenuItem* undoButton_ = nullptr;
  std::deque<int> deck_;
  bool useDeck_ = false;
  float bottleFillTimer_ = 0.0f;
  bottle::Rules rules_;
};
