/*
 * Runs a falling-brick puzzle as a cocos2d layer. Brick types, combos and bonuses come from ini
 * sections, and each board cell in grid_ holds a pointer to a sprite taken from per-type pools of
 * hidden sprites. Rule decisions are made by trouble functions working on a Board snapshot that
 * describeBoard builds from the sprites (tag, pinned, steady, waiting); this class then applies
 * their results to the sprites. Each frame, update drops new bricks into the spawn row, moves grid
 * pointers down under gravity, clears settled groups, and slides sprites toward their cell
 * centres; a cleared group first fades, and a later frame removes the faded bricks. Touches pick a
 * brick up and swap it with another cell, or resolve it on a double tap. init must read brick
 * types before combos, because bonus rules look up brick section names.
 */
#include "game/LevelPuzzleTrouble.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "app/ini_store.h"
#include "app/play_sample.h"
#include "framework/cocos2d.h"
#include "game/appear_effect.h"
#include "game/ini_lookup.h"
#include "game/layer_hud.h"
#include "game/particle_cache.h"
#include "game/rest_time.h"
#include "game/trouble_draws.h"
#include "game/trouble_progress.h"
#include "menu/MenuLayer.h"
#include "menu/MenuScene.h"
#include "menu/ScaledScene.h"
#include "menu/highscore_entry_scene.h"
#include "menu/transitions.h"

USING_NS_CC;
using namespace trouble;

namespace {

// What a score label shows; empty for none.
std::string shownScore(CCLabelProtocol* label) {
  const char* text = label->getString();
  return text ? text : "";
}

// Opacity of a held brick while no target is shown, and of the brick the warning light is on.
constexpr GLubyte kHeldOpacity = 200;
constexpr GLubyte kWarningOpacity = 140;
// A faded brick (a cleared group member) is taken off the board once its fade has ended.
constexpr GLubyte kFadedOpacity = 100;
// A brick counts as dying below this opacity. A finished clear fade leaves 100, which is under it,
// while the held (200) and warning (140) opacities stay above it, so neither of those makes a
// brick dying.
constexpr GLubyte kDyingBelow = 128;
// The action that fades a cleared brick out.
constexpr int kClearFadeTag = 1;
// A second tap on the same cell within this many seconds of the first resolves that cell instead
// of picking the brick up.
constexpr float kDoubleTapSeconds = 0.5f;
// How long a new brick stays in the spawn row as a running action before it counts as settled.
constexpr float kSpawnWaitSeconds = 2.0f;

}  // namespace

LevelPuzzleTrouble* LevelPuzzleTrouble::create(const char* name, MenuLayer* hud) {
  return createNode<LevelPuzzleTrouble>(name, hud);
}

// Registers itself as the HUD's click handler and as a reload listener; the destructor removes the
// listener and releases any bricks held behind a popup.
LevelPuzzleTrouble::LevelPuzzleTrouble(const char* name, MenuLayer* hud)
    : section_(name ? name : ""), hud_(hud), random_(Random::initialSeed()) {
  // An empty sample name turns the landing sound off, as fallBricks checks before playing it.
  landingSample_ = iniText("audio", "block_drop", 0);
  if (hud_) hud_->setClickCallback(this);
  addReloadListener(this);
}

LevelPuzzleTrouble::~LevelPuzzleTrouble() {
  removeReloadListener(this);
  // Bricks retained and paused by holdBoard would otherwise never be resumed or released.
  releaseHeldBricks();
}

bool LevelPuzzleTrouble::init() {
  if (!CCLayer::init()) return false;
  // Brick types are read first, because readCombos' bonus rules match kill_all against
  // brickSection_, and fillInitialBoard draws from the weights and pools filled here.
  readBrickTypes();
  // Without a brick type nothing can be drawn or dropped.
  if (brickCount_ == 0) return false;
  readCombos();
  pointBonuses_ = board::readPointBonuses();
  fillInitialBoard();
  showHud();
  startLevel();
  // Both multipliers feed groupPoints for every scored group, and both default to 0.
  scoreMul1_ = getIniInt(section_.c_str(), "scoremul_1", 0, 0);
  scoreMul2_ = getIniInt(section_.c_str(), "scoremul_2", 0, 0);
  scheduleUpdate();
  setTouchMode(kCCTouchesOneByOne);
  setTouchEnabled(true);
  return true;
}

// Type t uses the 1-based ini index t + 1, and its sprites carry tag t + 1. Tag 0 therefore never
// names a brick, and negative tags are left for bonus bricks. Each type gets kPoolSize hidden
// children made up front.
void LevelPuzzleTrouble::readBrickTypes() {
  const char* section = section_.c_str();
  for (int t = 0; t < kMaxBrickTypes; ++t) {
    const int chance = getIniInt(section, "chance", t + 1, 0);
    // A weight of 0 ends the list; a negative one would break the weighted draw, so it ends it too.
    if (chance <= 0) break;
    brickSection_[t] = iniText(section, "brick", t + 1);
    const std::string image = iniText(brickSection_[t].c_str(), "image", 0);
    for (int i = 0; i < kPoolSize; ++i) {
      CCSprite* sprite = CCSprite::create(image.c_str());
      if (!sprite) sprite = CCSprite::create();  // a missing image still gives a playable (invisible) brick
      sprite->setVisible(false);
      sprite->setTag(t + 1);
      addChild(sprite, 0);
      pools_[t][i] = sprite;
    }
    // poolCount_ counts the free sprites. takeBrick pops from the top, and sprites returned to the
    // pool are pushed back there.
    poolCount_[t] = kPoolSize;
    rules_.chance[t] = chance;
    rules_.kind[t] = kindFromFunction(iniText(brickSection_[t].c_str(), "function", 0));
    ++brickCount_;
  }
  rules_.brickCount = brickCount_;
}

// Reads sections hitcombo0, hitcombo1, ... and stops at the first one without pattern 1. Bonus
// names are deduplicated into bonusSections_, and each shape stores indices into it: if hitcombo0
// lists bonuses a and b and hitcombo1 lists b, the list is [a, b] and the shapes hold [0, 1] and
// [1].
void LevelPuzzleTrouble::readCombos() {
  for (int n = 0;; ++n) {
    const std::string section = ccFormat("hitcombo%d", n);
    if (!iniHas(section.c_str(), "pattern", 1)) break;
    std::vector<std::string> patterns;
    for (int j = 1; iniHas(section.c_str(), "pattern", j); ++j) patterns.push_back(iniText(section.c_str(), "pattern", j));
    ComboShape shape = parseComboShape(patterns);
    for (int j = 1; iniHas(section.c_str(), "bonus", j); ++j) {
      const std::string bonus = iniText(section.c_str(), "bonus", j);
      auto it = std::find(bonusSections_.begin(), bonusSections_.end(), bonus);
      if (it == bonusSections_.end()) it = bonusSections_.insert(bonusSections_.end(), bonus);
      shape.bonuses.push_back(static_cast<int>(it - bonusSections_.begin()));
    }
    combos_.push_back(std::move(shape));
  }
  // Rules are built once every bonus name is known, so rules_.bonuses[i] describes
  // bonusSections_[i].
  readBonusRules();
}

void LevelPuzzleTrouble::readBonusRules() {
  // Cleared because onReload rebuilds the whole list in place of the old one.
  rules_.bonuses.clear();
  for (const std::string& bonus : bonusSections_) {
    BonusRule rule;
    const char* section = bonus.c_str();
    if (iniHas(section, "kill_all", 0)) {
      rule.killAll = true;
      const std::string type = iniText(section, "kill_all", 0);
      // killAllTag becomes the 1-based tag of the first brick type whose section name equals the
      // kill_all value, and it stays 0 if none matches.
      for (int i = 1; i <= brickCount_ && rule.killAllTag == 0; ++i) {
        if (brickSection_[i - 1] == type) rule.killAllTag = i;
      }
    } else {
      // An effect other than kill_h or kill_v leaves the rule's default effect.
      const std::string effect = iniText(section, "effect", 0);
      if (effect == "kill_h") rule.effect = BonusRule::KillRow;
      if (effect == "kill_v") rule.effect = BonusRule::KillColumn;
    }
    rules_.bonuses.push_back(rule);
  }
}

void LevelPuzzleTrouble::fillInitialBoard() {
  Board board{};
  // The layout is decided on a plain Board using the weighted draw. For each tag the call returns,
  // that brick type's sample plays once.
  const std::vector<int> cleared = trouble::fillInitialBoard(board, rules_, [this] { return drawBrickType(); });
  for (int tag : cleared) playIniSample(brickSection_[tag - 1].c_str(), "sample", 0);
  for (int col = 0; col < kColumns; ++col) {
    for (int row = 0; row < kRows; ++row) {
      // Only positive tags become sprites here; each one is taken from its type's pool and snapped
      // to its cell.
      if (board[col][row].tag <= 0) continue;
      grid_.at(col, row) = takeBrick(board[col][row].tag - 1);
      placeBrickSprite(col, row);
    }
  }
}

CCLabelProtocol* LevelPuzzleTrouble::hudLabel(const char* id) const {
  // Null when the HUD has no node with this id, or when the node is not a label.
  return dynamic_cast<CCLabelProtocol*>(hudNode(hud_, id));
}

void LevelPuzzleTrouble::showHud() {
  hudStale_ = false;
  // The top score comes from the h-normal table, the same table the game-over high-score entry
  // writes to.
  showTopScore(hud_, "h-normal");
  if (CCLabelProtocol* label = hudLabel("score")) label->setString(ccFormat("%d", score_).c_str());
  showLevel();
}

void LevelPuzzleTrouble::onReload() {
  readBonusRules();
  // The HUD may rebuild itself after this listener has run (listeners run in no set order): the next frame
  // shows the game in it again.
  hudStale_ = true;
}

void LevelPuzzleTrouble::showLevel() {
  CCLabelProtocol* label = hudLabel("level");
  if (!label) return;
  const std::string text = ccFormat("%d", level_);
  const char* shown = label->getString();
  // The text is set only when it differs, so calling this on every score tick does not relabel an
  // unchanged level.
  if (!shown || text != shown) label->setString(text.c_str());
}

int LevelPuzzleTrouble::drawBrickType() { return trouble::drawBrickType(random_, rules_); }

CCSprite* LevelPuzzleTrouble::takeBrick(int type) {
  // Null for a type outside the read types or for an exhausted pool; callers then leave the cell
  // empty.
  if (type < 0 || type >= brickCount_ || poolCount_[type] <= 0) return nullptr;
  CCSprite* sprite = pools_[type][--poolCount_[type]];
  sprite->setVisible(true);
  // A pooled sprite may come back hidden or faded, so visibility and full opacity are restored
  // here.
  sprite->setOpacity(255);
  return sprite;
}

CCSprite* LevelPuzzleTrouble::makeBonusBrick(int bonus) {
  CCSprite* sprite = CCSprite::create(iniText(bonusSections_[bonus].c_str(), "image", 0).c_str());
  if (!sprite) sprite = CCSprite::create();
  // Bonus index b is stored as tag -1 - b (0 gives -1, 2 gives -3); killBrick and placeTags undo
  // it with the same formula. The caller adds the sprite to the layer.
  sprite->setTag(-1 - bonus);
  return sprite;
}

// Rebuilds grid_ from a Board of tags in two passes. First, every current sprite leaves the grid:
// bonus sprites are removed from the layer, and brick sprites are hidden, stopped and pushed back
// to their pool. Then each positive tag takes a pooled sprite, and each negative tag within
// bonusSections_ gets a new bonus sprite; any other tag leaves the cell empty.
void LevelPuzzleTrouble::placeTags(const Board& tags) {
  for (int col = 0; col < kColumns; ++col) {
    for (int row = 0; row < kRows; ++row) {
      CCSprite* old = grid_.at(col, row);
      grid_.at(col, row) = nullptr;
      if (!old) continue;
      if (old->getTag() < 0) {
        removeNode(old);
        continue;
      }
      old->setVisible(false);
      old->stopAllActions();
      pools_[old->getTag() - 1][poolCount_[old->getTag() - 1]++] = old;
    }
  }
  for (int col = 0; col < kColumns; ++col) {
    for (int row = 0; row < kRows; ++row) {
      const int tag = tags[col][row].tag;
      CCSprite* sprite = nullptr;
      if (tag > 0) {
        sprite = takeBrick(tag - 1);
      } else if (tag < 0 && static_cast<std::size_t>(-1 - tag) < bonusSections_.size()) {
        sprite = makeBonusBrick(-1 - tag);
        addChild(sprite);
      }
      grid_.at(col, row) = sprite;
      placeBrickSprite(col, row);
    }
  }
}

void LevelPuzzleTrouble::placeBrickSprite(int col, int row) {
  // Off-board and empty cells are ignored, so callers may pass any held or target cell.
  if (!onBoard(col, row) || !grid_.at(col, row)) return;
  grid_.at(col, row)->setPosition(ccp(cellCentreX(col), cellCentreY(row)));
}

void LevelPuzzleTrouble::startLevel() {
  showLevel();
  // The quota is added to the current count rather than replacing it, so whatever spendBricks left
  // carries into the next level.
  bricksToNextLevel_ += getIniInt(section_.c_str(), "bricks_per_level", 0, 0);
  const char* section = section_.c_str();
  dropDelay_ = static_cast<float>(
      dropDelayForLevel(level_, [section](int i) { return iniNumber(section, "drop_delay", i, ""); }));
  // The drop timer restarts with the new level's delay.
  dropTimer_ = dropDelay_;
}

bool LevelPuzzleTrouble::isPinned(const CCSprite* sprite) const {
  // True for the brick under the finger or the one shown as its swap partner; rule code must
  // neither move nor clear either of them.
  return sprite && (sprite == heldSprite_ || sprite == targetSprite_);
}

// Builds the snapshot the rule functions read. steady means the brick is at its cell centre with
// no action; waiting means it is at its centre but running an action, such as the spawn wait. A
// pinned, dying or still-sliding brick is neither.
Board LevelPuzzleTrouble::describeBoard() const {
  Board board{};
  for (int col = 0; col < kColumns; ++col) {
    for (int row = 0; row < kRows; ++row) {
      CCSprite* sprite = grid_.at(col, row);
      if (!sprite) continue;
      CellState& cell = board[col][row];
      cell.tag = sprite->getTag();
      cell.pinned = isPinned(sprite);
      // A cleared brick must not join a second group while it fades out; any other action (the spawn row's
      // wait) only keeps it from moving.
      const bool dying = sprite->getActionByTag(kClearFadeTag) || sprite->getOpacity() < kDyingBelow;
      // A brick still sliding toward a cell gravity gave it is off that cell's centre, so it is
      // not in place.
      const bool inPlace = !cell.pinned && !dying && sprite->getPositionY() == cellCentreY(row);
      const bool busy = sprite->numberOfRunningActions() != 0;
      cell.steady = inPlace && !busy;
      cell.waiting = inPlace && busy;
    }
  }
  return board;
}

// ---------------------------------------------------------------------------------------------- per frame

bool LevelPuzzleTrouble::hasOpenPopup() const { return openPopupOf(this) != nullptr; }

void LevelPuzzleTrouble::update(float dt) {
  if (hudStale_) showHud();
  // Behind a question such as "leave this game?" the game waits: no brick drops, the double-tap window, the
  // combo and the warning light stand still, and the board is a still picture (a new brick's wait in the spawn
  // row, what falls and what fades go on once the question is answered). Behind the game-over popup the board
  // still settles, so every brick cleared before the end counts. Point bonuses age either way.
  const bool waiting = hasOpenPopup();
  // The game-over popup keeps the board running behind it; any other popup freezes the board.
  const bool boardHeld = waiting && !gameOverShown_;
  holdBoard(boardHeld);
  if (!waiting) {
    tapTimer_ -= dt;
    dropTimer_ -= dt;
    // dropBrick restarts the timer itself.
    if (dropTimer_ < 0) dropBrick();
    runWarningLight(dt);
  }
  rollScore(dt);
  if (!waiting) runComboTimers(dt);
  bool changed = false;
  if (!boardHeld) {
    changed |= removeFadedBricks();
    // Only a gravity pass without an open popup may end the game.
    changed |= applyGravity(!waiting);
    changed |= clearSettledGroups();
    changed |= fallBricks(dt);
  }
  agePointBonuses(dt);
  // Once the board stands still, nothing changes until the question is answered.
  const bool still = waiting && !changed && !hudStale_ && !heldSprite_ && !targetSprite_ && !isScoreRolling();
  RestTime rest;
  for (int col = 0; col < kColumns; ++col)
    for (int row = 0; row < kRows; ++row)
      if (pointBonusSprite_.at(col, row)) rest.wakeAfter(pointBonusTime_.at(col, row));
  // While everything is still, the scheduler is handed the rest that RestTime works out from each
  // remaining point bonus's time left; otherwise it is handed 0.
  getScheduler()->setUpdateRest(this, still ? rest.seconds() : 0);
}

void LevelPuzzleTrouble::holdBoard(bool hold) {
  // Acts only on a change, so calling it every frame retains and pauses each brick just once.
  if (hold == boardHeld_) return;
  boardHeld_ = hold;
  CCActionManager* actions = getActionManager();
  if (hold) {
    for (int col = 0; col < kColumns; ++col) {
      for (int row = 0; row < kRows; ++row) {
        CCSprite* brick = grid_.at(col, row);
        if (!brick) continue;
        // Each paused brick is retained and listed, so the release resumes exactly these bricks
        // even if they have left the grid or the layer in the meantime.
        brick->retain();
        actions->pauseTarget(brick);
        heldBricks_.push_back(brick);
      }
    }
    return;
  }
  releaseHeldBricks();
}

void LevelPuzzleTrouble::releaseHeldBricks() {
  std::vector<CCSprite*> held;
  // The member list is emptied before any resume or release, so it never holds a brick released
  // here.
  held.swap(heldBricks_);
  for (CCSprite* brick : held) {
    getActionManager()->resumeTarget(brick);
    brick->release();
  }
}

void LevelPuzzleTrouble::dropBrick() {
  // The timer restarts first, so a full spawn row or an empty pool skips this drop and waits a
  // whole delay.
  dropTimer_ = dropDelay_;
  std::array<bool, kColumns> spawnEmpty{};
  for (int col = 0; col < kColumns; ++col) spawnEmpty[col] = grid_.at(col, kSpawnRow) == nullptr;
  // -1 when chooseDropColumn finds no column to use.
  const int col = chooseDropColumn(random_, spawnEmpty);
  if (col < 0) return;
  CCSprite* brick = takeBrick(drawBrickType());
  if (!brick) return;
  // The wait is a running action, so the new brick is neither settled nor tappable until it ends.
  brick->runAction(CCDelayTime::create(kSpawnWaitSeconds));
  grid_.at(col, kSpawnRow) = brick;
  placeBrickSprite(col, kSpawnRow);
}

// warningColumn_ is set by applyGravity when a column first fills. The light moves through that
// column's rows by phase until the column's top field row is empty again.
void LevelPuzzleTrouble::runWarningLight(float dt) {
  if (warningColumn_ < 0) return;
  // Only the brick the light dimmed gets its opacity back, so a fading or held brick keeps its own.
  if (CCSprite* lit = grid_.at(warningColumn_, warningRow(warningPhase_)); lit && lit->getOpacity() == kWarningOpacity) {
    lit->setOpacity(255);
  }
  warningPhase_ = advanceWarningPhase(warningPhase_, dt);
  if (!grid_.at(warningColumn_, kFieldRows - 1)) {
    warningColumn_ = -1;
    return;
  }
  if (CCSprite* lit = grid_.at(warningColumn_, warningRow(warningPhase_)); lit && lit->getOpacity() == 255) {
    // Only a brick at full opacity is dimmed, so a held (200) or fading brick is left alone.
    lit->setOpacity(kWarningOpacity);
  }
}

// Every score_delay seconds (default 0.1), the label moves one rollScoreText step from its shown
// text toward score_ and plays the score sample, so the label lags behind the score.
void LevelPuzzleTrouble::rollScore(float dt) {
  scoreTickTimer_ -= dt;
  if (scoreTickTimer_ >= 0) return;
  scoreTickTimer_ = static_cast<float>(iniNumber(section_.c_str(), "score_delay", 0, "0.1"));
  showLevel();  // a reload puts game.ini's text back
  CCLabelProtocol* scoreLabel = hudLabel("score");
  if (!scoreLabel) return;
  const std::string target = ccFormat("%d", score_);
  const std::string shown = shownScore(scoreLabel);
  if (shown == target) return;
  scoreLabel->setString(rollScoreText(shown, target).c_str());
  playIniSample("audio", "score", 0);
}

bool LevelPuzzleTrouble::isScoreRolling() const {
  CCLabelProtocol* scoreLabel = hudLabel("score");
  return scoreLabel && shownScore(scoreLabel) != ccFormat("%d", score_);
}

void LevelPuzzleTrouble::runComboTimers(float dt) {
  if (comboIndex_ < 0) {
    nextComboTimer_ -= dt;
    if (nextComboTimer_ < 0) {
      // A failed offer is tried once more on the same frame. The next timer is set whether or not
      // either try showed a combo.
      if (!showNextCombo()) showNextCombo();
      nextComboTimer_ = static_cast<float>(random_.next(5) + 10);
    }
    return;
  }
  comboShowTimer_ -= dt;
  // When the show time runs out, the preview is removed and comboIndex_ becomes -1, which restarts
  // the countdown branch.
  if (comboShowTimer_ < 0) removeMarkedChildren();
}

bool LevelPuzzleTrouble::removeFadedBricks() {
  bool removed = false;
  // The spawn row too: a group member standing there would otherwise stay, faded, for good.
  for (int col = 0; col < kColumns; ++col) {
    for (int row = 0; row < kRows; ++row) {
      CCSprite* sprite = grid_.at(col, row);
      // No running action and opacity below 128 means a clear fade (to 100) has ended. The brick
      // is killed with points and particles, so any point bonus on it pays out.
      if (sprite && sprite->numberOfRunningActions() == 0 && sprite->getOpacity() < kDyingBelow) {
        killBrick(col, row, true, true);
        removed = true;
      }
    }
  }
  return removed;
}

bool LevelPuzzleTrouble::applyGravity(bool endsGame) {
  Board board = describeBoard();
  const GravityResult result = trouble::applyGravity(board);
  // Each moved cell's pointer drops one row while the sprite keeps its screen position; fallBricks
  // then slides the sprite down to its new cell.
  for (const Cell& cell : result.moved) {
    grid_.at(cell.col, cell.row - 1) = grid_.at(cell.col, cell.row);
    grid_.at(cell.col, cell.row) = nullptr;
  }
  // A brick resting in the spawn row ends the game; gameOverShown_ keeps a second popup from
  // opening.
  if (result.spawnRowResting && endsGame && !gameOverShown_) {
    gameOverShown_ = true;
    if (MenuLayer* popup = MenuLayer::create("popup_game_over", this)) addChild(popup, 10);
  }
  // An active warning column is kept until runWarningLight clears it.
  if (result.firstFullColumn >= 0 && warningColumn_ < 0) warningColumn_ = result.firstFullColumn;
  return !result.moved.empty();
}

bool LevelPuzzleTrouble::fallBricks(float dt) {
  bool moved = false;
  bool landed = false;
  for (int col = 0; col < kColumns; ++col) {
    // The spawn row is not animated, since a new brick is placed straight at its cell centre.
    for (int row = 0; row < kFieldRows; ++row) {
      CCSprite* sprite = grid_.at(col, row);
      if (!sprite || isPinned(sprite)) continue;
      const float centre = cellCentreY(row);
      if (sprite->getPositionY() == centre) continue;
      const FallStep step = fallToward(sprite->getPositionY(), centre, dt);
      sprite->setPositionY(step.y);
      moved = true;
      // A landing counts only when the brick arrives on the floor or on another brick. One sample
      // plays per frame, however many bricks land.
      if (step.arrived && (row == 0 || grid_.at(col, row - 1))) landed = true;
    }
  }
  if (landed && !landingSample_.empty()) playSample(landingSample_.c_str());
  return moved;
}

void LevelPuzzleTrouble::agePointBonuses(float dt) {
  // The spawn row ages too: a bonus placed there would otherwise never go.
  for (int col = 0; col < kColumns; ++col) {
    for (int row = 0; row < kRows; ++row) {
      if (!pointBonusSprite_.at(col, row)) continue;
      pointBonusTime_.at(col, row) -= dt;
      if (pointBonusTime_.at(col, row) >= 0) continue;
      removeNode(pointBonusSprite_.at(col, row));
      pointBonusSprite_.at(col, row) = nullptr;
    }
  }
}

// ---------------------------------------------------------------------------------------------- clears

int LevelPuzzleTrouble::resolveAt(int col, int row, bool instant, bool withJokers) {
  // planResolve decides, on a snapshot, what a resolve at this cell does; this method only carries
  // out the plan.
  const ClearPlan plan = planResolve(describeBoard(), rules_, {col, row}, instant, withJokers);
  if (plan.source == ClearPlan::Nothing) return 0;
  // A group fades in a stagger: each member starts 0.05 s after the previous one and takes 0.1 s
  // to reach opacity 100. The fifth member starts at 0.2 s and is faded by 0.3 s. The fade is
  // tagged so describeBoard treats the brick as dying, and removeFadedBricks takes it off later.
  if (plan.source == ClearPlan::Group) {
    if (!instant) {
      for (std::size_t i = 0; i < plan.group.size(); ++i) {
        CCSprite* sprite = grid_.at(plan.group[i].col, plan.group[i].row);
        sprite->stopAllActions();  // a new brick's wait ends with its clear, so it goes with the rest
        CCAction* fade = CCSequence::createWithTwoActions(CCDelayTime::create(i * 0.05f),
                                                          CCFadeTo::create(0.1f, kFadedOpacity));
        fade->setTag(kClearFadeTag);
        sprite->runAction(fade);
      }
    }
    for (const KillStep& step : plan.kills) killBrick(step.cell.col, step.cell.row, step.points, step.particles);
    // A group matching the shape of the shown combo earns that combo's bonus.
    if (comboIndex_ >= 0 && matchesShape(plan.group, combos_[comboIndex_])) hitCombo();
  }
  if (plan.source == ClearPlan::Group || plan.source == ClearPlan::Bomb) {
    playIniSample(brickSection_[plan.tag - 1].c_str(), "sample", 0);
  }
  // A group ends here. Any other source, such as a bomb, runs its kills below and adds the blast
  // particle wherever a step has blast set.
  if (plan.source == ClearPlan::Group) return plan.count;
  const std::string blastParticle = iniText("brick_bomb", "particle", 0);
  for (const KillStep& step : plan.kills) {
    killBrick(step.cell.col, step.cell.row, step.points, step.particles);
    if (step.blast && !blastParticle.empty()) {
      addParticle(blastParticle.c_str(), cellCentreX(step.cell.col), cellCentreY(step.cell.row));
    }
  }
  return plan.count;
}

// Drops one of the shown combo's bonus bricks into an empty column of the top field row, from
// where gravity carries it down. Then it takes the preview off and ends the combo.
void LevelPuzzleTrouble::hitCombo() {
  const ComboShape& shape = combos_[comboIndex_];
  std::array<bool, kColumns> rowNineEmpty{};
  for (int col = 0; col < kColumns; ++col) rowNineEmpty[col] = grid_.at(col, kFieldRows - 1) == nullptr;
  // drop->slot indexes the shape's bonus list; no brick drops when chooseBonusDrop returns
  // nothing.
  if (const auto drop = chooseBonusDrop(random_, static_cast<int>(shape.bonuses.size()), rowNineEmpty)) {
    const int bonus = shape.bonuses[drop->slot];
    const char* section = bonusSections_[bonus].c_str();
    CCSprite* sprite = makeBonusBrick(bonus);
    sprite->setPosition(ccp(cellCentreX(drop->col), cellCentreY(kFieldRows - 1)));
    appear(sprite);
    playIniSample(section, "sample_appear", 0);
    addChild(sprite);
    grid_.at(drop->col, kFieldRows - 1) = sprite;
  }
  removeMarkedChildren();
}

// Returns 0 for an off-board, empty or pinned cell, -1 for a bonus brick, and otherwise the brick
// type's kind from rules_. points pays out a point bonus on the cell, and particles plays the
// brick's particles.
int LevelPuzzleTrouble::killBrick(int col, int row, bool points, bool particles) {
  if (!onBoard(col, row)) return 0;
  CCSprite* brick = grid_.at(col, row);
  CCSprite*& pointBonus = pointBonusSprite_.at(col, row);
  if (!brick) {
    // An empty cell loses its point bonus only on a kill without points.
    if (!points && pointBonus) {
      removeNode(pointBonus);
      pointBonus = nullptr;
    }
    return 0;
  }
  if (isPinned(brick)) return 0;  // never pull a brick from under the finger
  grid_.at(col, row) = nullptr;
  const float x = brick->getPositionX();
  const float y = brick->getPositionY();
  if (pointBonus) {
    if (points) {
      const char* section = pointBonusSection_.at(col, row).c_str();
      showFloatingPoints(col, row, getIniInt(section, "points", 0, 0));
      playIniSample(section, "sample", 0);
      for (int k = 0; iniHas(section, "particle", k); ++k) addParticle(iniText(section, "particle", k).c_str(), x, y);
    }
    removeNode(pointBonus);
    pointBonus = nullptr;
  }
  const int tag = brick->getTag();
  const bool bonus = tag < 0;
  const std::string section = bonus ? bonusSections_[static_cast<std::size_t>(-1 - tag)] : brickSection_[tag - 1];
  if (points || particles) {
    const int goalX = getIniInt(section_.c_str(), "goal_x", 0, 0);
    const int goalY = getIniInt(section_.c_str(), "goal_y", 0, 0);
    // Goal particles fly to (goal_x, goal_y) and are skipped when goal_x is 0.
    if (goalX != 0) {
      for (int k = 0; iniHas(section.c_str(), "particle_goal", k); ++k) {
        const float seconds = static_cast<float>(iniNumber(section.c_str(), "particle_goal_duration", k, "1.0"));
        addParticle(iniText(section.c_str(), "particle_goal", k).c_str(), x, y, seconds, goalX, goalY);
      }
    }
  }
  if (particles) {
    for (int k = 0; iniHas(section.c_str(), "particle", k); ++k) addParticle(iniText(section.c_str(), "particle", k).c_str(), x, y);
  }
  if (bonus) {
    removeNode(brick);
    return -1;
  }
  brick->setVisible(false);
  brick->stopAllActions();
  const int type = tag - 1;
  // The pool has a fixed size, so a brick is pushed back only while there is room.
  if (poolCount_[type] < kPoolSize) pools_[type][poolCount_[type]++] = brick;
  return rules_.kind[type];
}

bool LevelPuzzleTrouble::clearSettledGroups() {
  // One description of the board serves every cell's group search until a clear changes the board.
  bool cleared = false;
  Board board = describeBoard();
  for (int col = 0; col < kColumns; ++col) {
    for (int row = 0; row < kFieldRows; ++row) {
      CCSprite* sprite = grid_.at(col, row);
      // Only normal, positive-tag bricks that are idle and not pinned start a group search.
      if (!sprite || sprite->getTag() <= 0 || rules_.kindOfTag(sprite->getTag()) != kNormal) continue;
      if (sprite->numberOfRunningActions() != 0 || isPinned(sprite)) continue;
      // A cell that would clear nothing is skipped on the shared snapshot, so describeBoard runs
      // again only after a real clear.
      if (planResolve(board, rules_, {col, row}, false, false).source == ClearPlan::Nothing) continue;
      const int n = resolveAt(col, row, false, false);
      if (n > 0) scoreClear(n, col, row);
      cleared = true;
      board = describeBoard();
    }
  }
  return cleared;
}

void LevelPuzzleTrouble::scoreClear(int n, int col, int row) {
  // When spendBricks reports the level's quota used up, the level rises and startLevel adds the
  // next quota and drop delay before the clear is scored.
  if (spendBricks(bricksToNextLevel_, n)) {
    ++level_;
    startLevel();
  }
  placePointBonus(n);
  showFloatingPoints(col, row, groupPoints(n, scoreMul1_, scoreMul2_));
}

void LevelPuzzleTrouble::placePointBonus(int n) {
  // Group size n picks the earned point bonus, if any. It goes on a random cell that holds a brick
  // and no other bonus, and it expires after the definition's time.
  const board::PointBonusDef* def = board::earnedPointBonus(pointBonuses_, n);
  if (!def) return;
  const auto cell = choosePointBonusCell(
      random_, [this](int c, int r) { return grid_.at(c, r) != nullptr && pointBonusSprite_.at(c, r) == nullptr; });
  if (!cell) return;
  CCSprite* sprite = CCSprite::create(def->image.c_str());
  if (!sprite) return;
  sprite->setPosition(ccp(cellCentreX(cell->col), cellCentreY(cell->row)));
  appear(sprite);
  addChild(sprite, 1);
  pointBonusSprite_.at(cell->col, cell->row) = sprite;
  pointBonusTime_.at(cell->col, cell->row) = static_cast<float>(def->time);
  pointBonusSection_.at(cell->col, cell->row) = def->section;
  playIniSample(def->section.c_str(), "sample_appear", 0);
}

void LevelPuzzleTrouble::showFloatingPoints(int col, int row, int64_t points) {
  // The score adds the full 64-bit points; only the label shows them clamped to the int range.
  score_ = addPoints(score_, points);
  const int shown = static_cast<int>(std::clamp<int64_t>(points, INT32_MIN, INT32_MAX));
  CCLabelBMFont* label = CCLabelBMFont::create(ccFormat("%d", shown).c_str(), "playtime_40.fnt");
  if (!label) return;
  label->setPosition(ccp(cellCentreX(col), cellCentreY(row)));
  // The label fades out over 0.5 s and then removes itself, while rising 50 units and scaling to
  // 8.
  label->runAction(CCSequence::createWithTwoActions(CCFadeOut::create(0.5f),
                                                    CCCallFuncN::create(this, callfuncN_selector(LevelPuzzleTrouble::removeNode))));
  label->runAction(CCMoveBy::create(0.5f, ccp(0, 50)));
  label->runAction(CCScaleTo::create(0.5f, 8.0f));
  addChild(label);
}

void LevelPuzzleTrouble::removeNode(CCNode* node) {
  if (node) node->removeFromParentAndCleanup(true);
}

void LevelPuzzleTrouble::addParticle(const char* file, float x, float y, float flightSeconds, float goalX, float goalY) {
  CCParticleSystemQuad* particle = createParticle(file);
  if (!particle) return;
  particle->setReferenceNode(this);
  particle->setPosition(ccp(x, y));
  particle->setAutoRemoveOnFinish(true);
  // A move runs only when a flight time or a goal is given; otherwise the particle stays where it
  // started.
  if (flightSeconds > 0 || goalX != 0 || goalY != 0) {
    particle->runAction(CCMoveTo::create(flightSeconds, ccp(goalX, goalY)));
  }
  addChild(particle);
}

// ---------------------------------------------------------------------------------------------- combos

bool LevelPuzzleTrouble::showNextCombo() {
  // Counts the idle bricks of each type (no running action) in every row, and chooseComboOffer
  // picks a shape and brick type from those counts. The show time is max(31 - level, 5) seconds:
  // level 1 gives 30, and level 26 and above give 5. Each shape row is a bitmask drawn bit 0 first
  // at combo_x, with each later bit combo_w further right, and row j sits at combo_y + j *
  // combo_h. For example, bits 0b101 put bricks at combo_x and combo_x + 2 * combo_w.
  std::vector<int> shapeCounts;
  for (const ComboShape& shape : combos_) shapeCounts.push_back(shape.count);
  std::array<int, kMaxBrickTypes> settled{};
  for (int col = 0; col < kColumns; ++col) {
    for (int row = 0; row < kRows; ++row) {
      CCSprite* sprite = grid_.at(col, row);
      if (sprite && sprite->getTag() > 0 && sprite->numberOfRunningActions() == 0) ++settled[sprite->getTag() - 1];
    }
  }
  const auto offer = chooseComboOffer(random_, shapeCounts, rules_, settled);
  if (!offer) return false;
  std::printf("Combo: %d\n", offer->shape);
  std::fflush(stdout);
  comboIndex_ = offer->shape;
  comboBrickType_ = offer->brickType;
  comboShowTimer_ = static_cast<float>(std::max(31 - level_, 5));
  const char* section = section_.c_str();
  const int x0 = getIniInt(section, "combo_x", 0, 0);
  const int y0 = getIniInt(section, "combo_y", 0, 0);
  const int w = getIniInt(section, "combo_w", 0, 0);
  const int h = getIniInt(section, "combo_h", 0, 0);
  const float scale = static_cast<float>(iniNumber(section, "combo_scale", 0, "1"));
  const std::string image = iniText(brickSection_[comboBrickType_].c_str(), "image", 0);
  const ComboShape& shape = combos_[comboIndex_];
  for (std::size_t j = 0; j < shape.rows.size(); ++j) {
    int x = x0;
    for (unsigned bits = shape.rows[j]; bits != 0; bits >>= 1, x += w) {
      if (!(bits & 1u)) continue;
      CCSprite* sprite = CCSprite::create(image.c_str());
      if (!sprite) continue;
      sprite->setPosition(ccp(static_cast<float>(x), static_cast<float>(y0 + static_cast<int>(j) * h)));
      sprite->setScale(scale);
      addChild(sprite, 2, kComboSpriteTag);
    }
  }
  return true;
}

// getChildByTag finds one child at a time, so the loop runs until no preview sprite is left; after
// that, no combo is shown.
void LevelPuzzleTrouble::removeMarkedChildren() {
  while (CCNode* marked = getChildByTag(kComboSpriteTag)) marked->removeFromParentAndCleanup(true);
  comboIndex_ = -1;
}

// ---------------------------------------------------------------------------------------------- touches

BoardPoint LevelPuzzleTrouble::touchPoint(CCTouch* touch) const {
  // The touch is converted into the parent's space before toBoardPoint maps it to fractional cell
  // coordinates.
  CCPoint location = touch->getLocation();
  if (getParent()) location = getParent()->convertToNodeSpace(location);
  return toBoardPoint(location.x, location.y);
}

bool LevelPuzzleTrouble::ccTouchBegan(CCTouch* touch, CCEvent*) {
  // While one finger is down, a second finger is claimed and ignored.
  if (touchId_ >= 0) return true;
  const BoardPoint p = touchPoint(touch);
  if (!isTouchable(p)) return false;
  const int col = static_cast<int>(p.fx);
  const int row = static_cast<int>(p.fy);
  heldCol_ = targetCol_ = col;
  heldRow_ = targetRow_ = row;
  CCSprite* brick = grid_.at(col, row);
  // A missing, busy or unsupported brick (one above row 0 with nothing below it) cannot be picked
  // up. The touch is still claimed and the tap window resets, but touchId_ stays -1.
  if (!brick || brick->numberOfRunningActions() != 0 || (row > 0 && !grid_.at(col, row - 1))) {
    tapTimer_ = 0;
    return true;
  }
  // A first tap, a tap on another cell, or a tap after the window picks the brick up: it is
  // dimmed, scaled to 2 and raised above the board.
  if (col != lastTapCol_ || row != lastTapRow_ || tapTimer_ <= 0) {
    lastTapCol_ = col;
    lastTapRow_ = row;
    tapTimer_ = kDoubleTapSeconds;
    touchId_ = touch->getID();
    heldSprite_ = brick;
    targetContent_ = brick;
    brick->setOpacity(kHeldOpacity);
    brick->runAction(CCScaleTo::create(0.05f, 2.0f));
    reorderChild(brick, 2);
    return true;
  }
  // A second tap on the same cell within 0.5 s resolves it with jokers and scores the clear.
  tapTimer_ = 0;
  lastTapCol_ = -1;
  const int n = resolveAt(col, row, false, true);
  if (n > 0) scoreClear(n, col, row);
  return true;
}

void LevelPuzzleTrouble::ccTouchMoved(CCTouch* touch, CCEvent*) {
  if (touch->getID() != touchId_ || !heldSprite_) return;
  // The drag is kept within what constrainDrag allows from the held cell.
  const BoardPoint p = constrainDrag(touchPoint(touch), {heldCol_, heldRow_});
  heldSprite_->setPosition(ccp(boardX(p), boardY(p)));
  auto putBackTarget = [this] {
    if (!targetSprite_) return;
    reorderChild(targetSprite_, 0);
    targetSprite_->setScale(1.0f);
    targetSprite_->setPosition(ccp(cellCentreX(targetCol_), cellCentreY(targetRow_)));
  };
  const float hx = heldCol_ + 0.5f;
  const float hy = heldRow_ + 0.5f;
  // Within half a cell of the held cell's centre on both axes, there is no partner. For a brick
  // held at (2, 3), the centre is (2.5, 3.5); a finger at (3.2, 3.6) is 0.7 away on x, so it
  // targets column 3.
  if (std::abs(p.fx - hx) <= 0.5f && std::abs(p.fy - hy) <= 0.5f) {
    putBackTarget();
    targetSprite_ = nullptr;
    heldSprite_->setOpacity(kHeldOpacity);
    targetCol_ = heldCol_;
    targetRow_ = heldRow_;
    targetContent_ = heldSprite_;
    return;
  }
  const int col = std::min(static_cast<int>(p.fx), kColumns - 1);
  const int row = std::min(static_cast<int>(p.fy), kFieldRows - 1);
  if (col == targetCol_ && row == targetRow_) return;
  putBackTarget();
  targetCol_ = col;
  targetRow_ = row;
  // targetContent_ keeps the cell's real content, even an empty-kind brick that is not shown, so
  // the swap on release can check that the cell has not changed.
  targetContent_ = grid_.at(col, row);
  CCSprite* candidate = targetContent_;
  // An "empty" brick is no partner to show, though the swap still exchanges it.
  if (candidate && candidate->getTag() > 0 && rules_.kindOfTag(candidate->getTag()) == kEmpty) candidate = nullptr;
  targetSprite_ = candidate;
  if (targetSprite_) {
    reorderChild(targetSprite_, 1);
    targetSprite_->setScale(1.5f);
    // The partner is previewed at the held cell, larger and above the board, to show the swap.
    targetSprite_->setPosition(ccp(cellCentreX(heldCol_), cellCentreY(heldRow_)));
  }
  heldSprite_->setOpacity(targetSprite_ ? 255 : kHeldOpacity);
}

void LevelPuzzleTrouble::ccTouchEnded(CCTouch* touch, CCEvent* event) {
  if (touchId_ >= 0 && touch->getID() != touchId_) return;
  if (heldCol_ == targetCol_ && heldRow_ == targetRow_) {
    if (heldSprite_) playIniSample("audio", "block_noswap", 0);
  } else if (heldSprite_ && grid_.at(heldCol_, heldRow_) == heldSprite_ && grid_.at(targetCol_, targetRow_) == targetContent_) {
    std::swap(grid_.at(heldCol_, heldRow_), grid_.at(targetCol_, targetRow_));
    playIniSample("audio", "block_swap", 0);
  }
  // Cancel restores both sprites and snaps whatever each cell now holds to its centre; the swapped
  // cells are then checked for groups straight away.
  ccTouchCancelled(touch, event);
  clearSettledGroups();
}

void LevelPuzzleTrouble::ccTouchCancelled(CCTouch* touch, CCEvent*) {
  if (touchId_ >= 0 && touch->getID() != touchId_) return;
  if (heldSprite_) {
    reorderChild(heldSprite_, 0);
    // Stops the pick-up scale action before the scale is reset.
    heldSprite_->stopAllActions();
    heldSprite_->setScale(1.0f);
    heldSprite_->setOpacity(255);
  }
  if (targetSprite_) {
    reorderChild(targetSprite_, 0);
    targetSprite_->setScale(1.0f);
  }
  heldSprite_ = nullptr;
  targetSprite_ = nullptr;
  targetContent_ = nullptr;
  // After a swap, this moves each sprite to its new cell.
  placeBrickSprite(heldCol_, heldRow_);
  placeBrickSprite(targetCol_, targetRow_);
  touchId_ = -1;
}

// ---------------------------------------------------------------------------------------------- popups

void LevelPuzzleTrouble::onClick(MenuLayer*, CCObject*, const char* function) {
  // game_over opens high-score entry for the h-normal table with the score and level, falling back
  // to the main menu if that scene cannot be made. ask_main opens the exit popup, and other names
  // do nothing.
  if (!function) return;
  const std::string name = function;
  if (name == "game_over") {
    CCScene* next = HighscoreEntryScene::create("h-normal", score_, level_);
    const char* transition = "menu_highscore_entry";
    if (!next) {
      next = MenuScene::create("menu_main");
      transition = "menu_main";
    }
    if (next) CCDirector::sharedDirector()->replaceScene(createTransition(transition, next));
  } else if (name == "ask_main") {
    if (MenuLayer* popup = MenuLayer::create("popup_exit_to_main", this)) addChild(popup);
  }
}
