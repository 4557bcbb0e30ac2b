/*
 * Runs the bottle mode of one game.ini section. init reads the brick types, hit combos, bonus
 * sections and point bonuses, makes a hidden sprite pool per type and fills a kColumns by kRows
 * grid of sprites. A sprite's tag encodes what it is: type+1 for a brick, the complement of its
 * index for a bonus, and 0 stands for an empty cell. Taps, drags and update drive the clears,
 * scoring, bottle quotas, refills and hints, and they share the grid, quotas and timers. Undo and
 * xferState rebuild the board from a serialised bottle::Snapshot of tags and counters rather than
 * from sprites.
 */
#include "game/LevelLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/ini_store.h"
#include "app/play_sample.h"
#include "framework/actions/CCActionInstant.h"
#include "framework/actions/CCActionInterval.h"
#include "framework/director/CCDirector.h"
#include "framework/input/CCTouch.h"
#include "framework/menus/CCMenuItem.h"
#include "framework/nodes/CCProtocols.h"
#include "framework/particles/CCParticleSystemQuad.h"
#include "framework/sprites/CCProgressTimer.h"
#include "framework/sprites/CCSprite.h"
#include "framework/text/CCLabelBMFont.h"
#include "framework/text/CCLabelTTF.h"
#include "game/appear_effect.h"
#include "game/bottle_draw.h"
#include "game/bottle_scoring.h"
#include "game/bottle_touch.h"
#include "game/ini_lookup.h"
#include "game/layer_hud.h"
#include "game/particle_cache.h"
#include "game/rest_time.h"
#include "menu/MenuLayer.h"
#include "menu/MenuScene.h"
#include "menu/ScaledScene.h"
#include "menu/highscore_entry_scene.h"
#include "menu/highscore_labels.h"
#include "menu/transitions.h"

using namespace cocos2d;

namespace {

constexpr float kCell = bottle::kCellSize;
// Where refill bricks and bonus bricks enter: the top cell's centre.
constexpr float kEntryY = (bottle::kRows - 1) * kCell + kCell / 2;
// Units per second that settle moves a sprite down. A sprite that one frame's step would carry
// past its cell's centre snaps onto it.
constexpr float kFallSpeed = 1000.0f;
// Seconds within which a second tap on the same brick clears there.
constexpr float kDoubleTapTime = 0.5f;
// Least seconds between two bottle-fill sounds; bottleFillTimer_ counts it down.
constexpr float kBottleFillSoundGap = 0.5f;
// Opacity a cleared group's members fade to. settle kills any resting sprite below full opacity,
// so the fade also marks them for removal.
constexpr GLubyte kFadedOpacity = 128;
// Opacity of a held brick that has no swap target yet; ccTouchMoved raises it to 255 once a target
// is found.
constexpr GLubyte kHeldOpacity = 200;
constexpr const char* kPointsFont = "playtime_40.fnt";

// Rows count upward from the layer's origin. Column 2, row 0 gives (2.5*kCell, 0.5*kCell).
CCPoint cellCentre(int col, int row) { return CCPoint(col * kCell + kCell / 2, row * kCell + kCell / 2); }

// Formats one integer into a name, e.g. "glow%d" with 3 gives "glow3". snprintf cuts text longer
// than 63 characters.
std::string indexed(const char* format, int value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Nodes without an RGBA protocol are left unchanged.
void setNodeOpacity(CCNode* node, GLubyte opacity) {
  if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(node)) rgba->setOpacity(opacity);
}

// A sprite of the image, or an empty one when the image is missing, so the board keeps working.
CCSprite* makeSprite(const std::string& image) {
  // An empty image name skips the load and goes straight to the empty sprite.
  CCSprite* sprite = image.empty() ? nullptr : CCSprite::create(image.c_str());
  return sprite ? sprite : CCSprite::create();
}

// Keeps a node alive to the end of the frame while it leaves the scene graph, so a popup can be removed from
// inside its own click.
void removeLater(CCNode* node) {
  // The retain keeps the node valid after its parent drops it. The autorelease gives that
  // reference back when the pool drains.
  node->retain();
  node->removeFromParentAndCleanup(true);
  node->autorelease();
}

}  // namespace

LevelLayer* LevelLayer::create(const char* section, MenuLayer* hud) { return createNode<LevelLayer>(section, hud); }

// The HUD is retained for the layer's whole life and its clicks are routed here; the destructor
// undoes both. The drop sound and use_deck are read only here, so a reload does not change them.
LevelLayer::LevelLayer(const char* section, MenuLayer* hud)
    : section_(section ? section : ""), hud_(hud), random_(Random::initialSeed()) {
  if (hud_) {
    hud_->retain();
    hud_->setClickCallback(this);
  }
  dropSample_ = iniText("audio", "block_drop", 0, "");
  useDeck_ = getIniInt(section_.c_str(), "use_deck", 0, 0) != 0;
  addReloadListener(this);
}

LevelLayer::~LevelLayer() {
  removeReloadListener(this);
  if (hud_) {
    // The callback is cleared only if it still points at this layer, so a HUD that another owner
    // has taken keeps its own.
    if (hud_->getClickCallback() == this) hud_->setClickCallback(nullptr);
    hud_->release();
  }
}

// Reads a number from this game's section; def is the default as text, parsed like the stored
// value.
float LevelLayer::sectionFloat(const char* key, const char* def) const {
  return static_cast<float>(iniNumber(section_, key, 0, def));
}

// ---------------------------------------------------------------- set-up

bool LevelLayer::init() {
  // Brick types come from chance1, chance2, ... up to kMaxTypes, and the first non-positive chance
  // ends the list. Type i gets tag i+1, kMaxTypes pooled sprites of its image and the kind its
  // brick section's "function" names.
  if (!CCLayer::init()) return false;

  for (int i = 0; i < kMaxTypes; ++i) {
    const int chance = getIniInt(section_.c_str(), "chance", i + 1, 0);
    if (chance <= 0) break;  // a negative weight would break the draw as surely as the 0 that ends the list
    ++brickCount_;
    chances_.push_back(chance);
    // poolCount_ counts the free sprites; takeFromPool hands them out from the top of the vector.
    poolCount_[i] = kPoolSize;
    brickSection_[i] = iniText(section_, "brick", i + 1, "");
    const std::string image = iniText(brickSection_[i], "image", 0, "");
    pools_[i].reserve(kPoolSize);
    for (int n = 0; n < kPoolSize; ++n) {
      CCSprite* sprite = makeSprite(image);
      sprite->setVisible(false);
      sprite->setTag(i + 1);
      addChild(sprite);
      pools_[i].push_back(sprite);
    }
    kind_[i] = bottle::kindFromFunction(iniText(brickSection_[i], "function", 0, ""));
  }
  // A section without a positive chance1 has no bricks, so init fails and the layer is not made.
  if (brickCount_ == 0) return false;

  // Combos are read as hitcombo0, hitcombo1, ... until one lacks type1. Each step is a (brick tag,
  // count) pair; one unknown brick turns the whole combo unmatchable. Every bonus section is
  // stored once in bonusSections_ and the combo keeps its index, so if two combos name the same
  // bonus both hold index 0.
  for (int n = 0;; ++n) {
    const std::string combo = indexed("hitcombo%d", n);
    if (!iniHas(combo, "type", 1)) break;
    HitComboDef def;
    for (int k = 1; iniHas(combo, "type", k); ++k) {
      const int tag = brickTagOf(iniText(combo, "type", k, ""));
      if (tag == 0) def.matchable = false;
      def.pattern.emplace_back(tag, getIniInt(combo.c_str(), "count", k, 0));
    }
    for (int k = 1; iniHas(combo, "bonus", k); ++k) {
      const std::string bonus = iniText(combo, "bonus", k, "");
      auto found = std::find(bonusSections_.begin(), bonusSections_.end(), bonus);
      if (found == bonusSections_.end()) found = bonusSections_.insert(bonusSections_.end(), bonus);
      def.bonuses.push_back(static_cast<int>(found - bonusSections_.begin()));
    }
    hitCombos_.push_back(std::move(def));
  }
  pointBonuses_ = board::readPointBonuses();

  // rules_ carries the brick count and every kind (all kMaxTypes entries) to the bottle:: helpers
  // that plan clears, hints and stuck tests.
  rules_.brickCount = brickCount_;
  std::copy(kind_, kind_ + kMaxTypes, rules_.kind);
  readBonusRules();

  // The board is filled before the HUD lookup, and the goals are set after refreshHud so the
  // quotas reach the labels and bars it found.
  fillBoard();

  refreshHud();
  setupLevelGoals();
  scoreMul1_ = getIniInt(section_.c_str(), "scoremul_1", 0, 0);
  scoreMul2_ = getIniInt(section_.c_str(), "scoremul_2", 0, 0);

  scheduleUpdate();
  setTouchMode(kCCTouchesOneByOne);
  setTouchEnabled(true);
  return true;
}

// A step or a "kill_all" naming a section that is not one of the game's bricks can never match: 0.
int LevelLayer::brickTagOf(const std::string& brickSection) const {
  // Scans brick1..brickN across all kMaxTypes keys, not just the counted types; the first key
  // naming the section wins, e.g. brick2=red gives 2 for "red".
  for (int j = 1; j <= kMaxTypes; ++j)
    if (iniHas(section_, "brick", j) && iniText(section_, "brick", j, "") == brickSection) return j;
  return 0;
}

// Rebuilt from game.ini on every call, with one rule per entry of bonusSections_ in the same
// order. A bonus index from a combo or a sprite tag therefore also indexes rules_.bonuses.
// kill_all is checked before effect, and an effect other than kill_h or kill_v keeps the rule's
// default.
void LevelLayer::readBonusRules() {
  rules_.bonuses.clear();
  for (const std::string& bonus : bonusSections_) {
    bottle::BonusRule rule;
    if (iniHas(bonus, "kill_all", 0)) {
      const int tag = brickTagOf(iniText(bonus, "kill_all", 0, ""));
      // A brick key listed after the chance list ended gives a tag above brickCount_; that type
      // has no pool, so it counts as unknown.
      rule.killAllTag = tag <= brickCount_ ? tag : 0;
    } else if (iniHas(bonus, "effect", 0)) {
      const std::string effect = iniText(bonus, "effect", 0, "");
      if (effect == "kill_h") rule.effect = bottle::BonusRule::KillRow;
      if (effect == "kill_v") rule.effect = bottle::BonusRule::KillColumn;
    }
    rules_.bonuses.push_back(rule);
  }
}

int LevelLayer::drawBrickType() { return bottle::drawBrickType(random_, deck_, useDeck_, chances_); }

CCSprite* LevelLayer::takeFromPool(int type) {
  // Returns null for a type out of range or a pool that is used up, and the caller's cell then
  // stays empty. It also resets the visibility, opacity, scale and rotation that a kill, fade or
  // hint may have left.
  if (type < 0 || type >= brickCount_ || poolCount_[type] <= 0) return nullptr;
  CCSprite* sprite = pools_[type][--poolCount_[type]];
  sprite->setVisible(true);
  sprite->setOpacity(255);
  sprite->setScale(1.0f);
  sprite->setRotation(0.0f);
  return sprite;
}

CCSprite* LevelLayer::makeBonusSprite(int bonus) {
  // A bonus out of range gets a sprite without an image but still keeps its tag.
  const std::string section = bonus >= 0 && bonus < static_cast<int>(bonusSections_.size()) ? bonusSections_[bonus] : "";
  CCSprite* sprite = makeSprite(iniText(section, "image", 0, ""));
  // Bonus tags are complements: bonus 0 gets -1 and bonus 2 gets -3. killBrick and placeTags read
  // the index back with ~tag.
  sprite->setTag(~bonus);
  return sprite;
}

// Draws a type for every cell; a type whose pool is exhausted leaves that cell empty.
void LevelLayer::fillBoard() {
  for (int col = 0; col < kColumns; ++col) {
    for (int row = 0; row < kRows; ++row) {
      grid_.at(col, row) = takeFromPool(drawBrickType());
      placeBrickSprite(col, row);
    }
  }
}

// Sets this level's per-type quota from bricks_to_complete and bricks_per_level and stops any
// bottle-full glow. It then copies the quotas into initialQuota_, which the progress bars measure
// against.
void LevelLayer::setupLevelGoals() {
  if (levelLabel_) setNodeText(levelLabel_, std::to_string(level_).c_str());
  bottle::levelQuotas(rules_, getIniInt(section_.c_str(), "bricks_to_complete", 0, 0),
                      getIniInt(section_.c_str(), "bricks_per_level", 0, 0), level_, quota_);
  for (int t = 0; t < kMaxTypes; ++t) {
    if (!glow_[t]) continue;
    glow_[t]->stopAllActions();
    setNodeOpacity(glow_[t], 0);
  }
  std::copy(quota_, quota_ + kMaxTypes, initialQuota_);
  updateBottleDisplay();
}

// Labels show any quota below 1 as 0, and each bar shows progressPercent of the initial and
// current quota.
void LevelLayer::updateBottleDisplay() {
  for (int t = 0; t < kMaxTypes; ++t) {
    if (bricksLabel_[t]) setNodeText(bricksLabel_[t], std::to_string(quota_[t] < 1 ? 0 : quota_[t]).c_str());
    if (progressBar_[t]) progressBar_[t]->setPercentage(static_cast<float>(bottle::progressPercent(initialQuota_[t], quota_[t])));
  }
}

void LevelLayer::placeBrickSprite(int col, int row) {
  if (CCSprite* sprite = grid_.at(col, row)) sprite->setPosition(cellCentre(col, row));
}

void LevelLayer::setScoreLabel() {
  if (scoreLabel_) setNodeText(scoreLabel_, std::to_string(score_).c_str());
}

void LevelLayer::wrapProgressBar(int type) {
  // Replaces the HUD's progressbarN sprite with a bar-type progress timer wrapped around it,
  // placed at the sprite's position, scale and z order. Nothing changes if the bar already wraps
  // that sprite. After a HUD rebuild the old bar is removed and a new one is made.
  auto* sprite = dynamic_cast<CCSprite*>(hud_->findNodeById(indexed("progressbar%d", type + 1).c_str()));
  if (!sprite) return;
  if (progressBar_[type]) {
    if (progressBar_[type]->getSprite() == sprite) return;
    progressBar_[type]->removeFromParentAndCleanup(true);
    progressBar_[type] = nullptr;
  }
  const CCPoint position = sprite->getPosition();
  const float scaleX = sprite->getScaleX();
  const float scaleY = sprite->getScaleY();
  const int z = sprite->getZOrder();
  // The retain keeps the sprite alive from leaving its parent until the timer holds it.
  sprite->retain();
  sprite->removeFromParentAndCleanup(false);
  CCProgressTimer* bar = CCProgressTimer::create(sprite);
  sprite->release();
  if (!bar) return;
  bar->setType(kCCProgressTimerTypeBar);
  // Midpoint (0,0) with change rate (0,1) fills the bar upward from its bottom edge.
  bar->setMidpoint(CCPoint(0, 0));
  bar->setBarChangeRate(CCPoint(0, 1));
  bar->setPercentage(0);
  bar->setPosition(position);
  bar->setScaleX(scaleX);
  bar->setScaleY(scaleY);
  hud_->addChild(bar, z);
  progressBar_[type] = bar;
}

void LevelLayer::refreshHud() {
  // Every node is looked up by id again because the menu may have rebuilt them. Brick labels and
  // bars are looked up only for normal-kind types.
  hudStale_ = false;
  if (!hud_) return;
  scoreLabel_ = hud_->findNodeById("score");
  levelLabel_ = hud_->findNodeById("level");
  undoButton_ = dynamic_cast<CCMenuItem*>(hud_->findNodeById("undo"));
  enableUndoButton(undoAvailable_);
  for (int i = 1; i <= kMaxTypes; ++i) {
    glow_[i - 1] = hud_->findNodeById(indexed("glow%d", i).c_str());
    if (glow_[i - 1]) setNodeOpacity(glow_[i - 1], 0);
  }
  for (int t = 0; t < brickCount_; ++t) {
    if (kind_[t] != bottle::kNormal) continue;
    bricksLabel_[t] = hud_->findNodeById(indexed("bricks%d", t + 1).c_str());
    wrapProgressBar(t);
  }
  // A rebuilt HUD shows game.ini's texts and empty bars until it is given the game again.
  if (levelLabel_) setNodeText(levelLabel_, std::to_string(level_).c_str());
  // Whether the HUD has a level label picks the highscore table: h-normal with one, h-zen without.
  showTopScore(hud_, levelLabel_ ? "h-normal" : "h-zen");
  setScoreLabel();
  updateBottleDisplay();
}

void LevelLayer::onReload() {
  readBonusRules();
  // The HUD may rebuild itself after this listener has run (listeners run in no set order), so its items are
  // looked up again at the start of the next frame too.
  refreshHud();
  // Set after refreshHud so that update looks the nodes up again on the next frame.
  hudStale_ = true;
}

void LevelLayer::enableUndoButton(bool enabled) {
  if (undoButton_) undoButton_->setEnabled(enabled);
}

// ---------------------------------------------------------------- clears, scoring and bottles

int LevelLayer::tagAt(int col, int row) const {
  // Returns 0 for an empty cell, or else the sprite's tag: type+1 for a brick, negative for a
  // bonus.
  const CCSprite* sprite = grid_.at(col, row);
  return sprite ? sprite->getTag() : 0;
}

bottle::TagGrid LevelLayer::tagGrid() const {
  bottle::TagGrid tags;
  for (int col = 0; col < kColumns; ++col)
    for (int row = 0; row < kRows; ++row) tags.at(col, row) = tagAt(col, row);
  return tags;
}

CCParticleSystemQuad* LevelLayer::addEffect(const char* file, const CCPoint& at, CCAction* action) {
  // Returns null when the particle file cannot be made. The effect removes itself when it
  // finishes, and the optional action, such as a flight to a bottle, runs on it.
  CCParticleSystemQuad* effect = createParticle(file);
  if (!effect) return nullptr;
  effect->setReferenceNode(this);
  effect->setPosition(at);
  effect->setAutoRemoveOnFinish(true);
  if (action) effect->runAction(action);
  addChild(effect);
  return effect;
}

int LevelLayer::resolveAt(int col, int row, bool countOnly) {
  // With countOnly it only reports how many bricks a clear at the cell would take, and it changes
  // nothing.
  if (countOnly) return bottle::clearableAt(tagGrid(), rules_, {col, row});
  const bottle::ClearPlan plan = bottle::planClear(tagGrid(), rules_, {col, row});
  // The type is used only in the Group and Bomb cases, to find the brick's sound.
  const int type = plan.tag - 1;
  switch (plan.source) {
    // A group's members fade one after another, 0.05 s apart, each over 0.1 s. settle kills them
    // once their fades end, and the clear is recorded in the history that hit combos are matched
    // against.
    case bottle::ClearPlan::Group: {
      float delay = 0.0f;
      for (const bottle::Cell& member : plan.fading) {
        CCSprite* sprite = grid_.at(member);
        sprite->setScale(1.0f);
        sprite->runAction(CCSequence::createWithTwoActions(CCDelayTime::create(delay),
                                                          CCFadeTo::create(0.1f, kFadedOpacity)));
        delay += 0.05f;
      }
      bottle::recordClear(history_, {plan.tag, plan.count});
      playIniSample(brickSection_[type].c_str(), "sample", 0);
      break;
    }
    case bottle::ClearPlan::Bomb:
      // A bomb wipes the clear history, so no hit combo can build across it.
      history_.clear();
      playIniSample(brickSection_[type].c_str(), "sample", 0);
      break;
    default:
      break;
  }
  const std::string blast = iniText("brick_bomb", "particle", 0, "");
  // Kill steps remove their bricks at once, unlike the fading group members.
  for (const bottle::KillStep& step : plan.kills) {
    killBrick(step.cell.col, step.cell.row, true, step.withParticles);
    if (step.blastEffect && !blast.empty()) addEffect(blast.c_str(), cellCentre(step.cell.col, step.cell.row), nullptr);
  }
  // A refill only marks the board; settle compacts and refills it after every running action has
  // ended.
  if (plan.refill) refillPending_ = true;
  return plan.count;
}

int LevelLayer::killBrick(int col, int row, bool withPoints, bool withParticles) {
  // Returns the kind of what it removed: 0 for nothing or a cell outside the grid, -1 for a bonus,
  // otherwise kind_ of the brick's type.
  if (!bottle::TagGrid::contains(col, row)) return 0;
  CCSprite* sprite = grid_.at(col, row);
  // A point bonus on the cell is removed with its brick, and it pays points, sound and particles
  // only when a brick was there and withPoints is set. A kill without points, as in clearBoard,
  // removes the bonus even from an empty cell. A kill with points on an empty cell leaves it.
  if (CCSprite* bonus = pointBonus_.at(col, row); bonus && (sprite || !withPoints)) {
    if (sprite && withPoints) {
      const std::string& section = pointBonusSection_.at(col, row);
      showFloatingPoints(col, row, getIniInt(section.c_str(), "points", 0, 0));
      playIniSample(section.c_str(), "sample", 0);
      for (int i = 0; iniHas(section, "particle", i); ++i)
        addEffect(iniText(section, "particle", i, "").c_str(), sprite->getPosition(), nullptr);
    }
    bonus->removeFromParentAndCleanup(true);
    pointBonus_.at(col, row) = nullptr;
    pointBonusSection_.at(col, row).clear();
  }
  if (!sprite) return 0;
  // A dragged brick or swap target is released first, so no touch state points at a sprite that
  // goes back to its pool.
  if (sprite == held_ || sprite == swapTarget_) dropDrag();
  const int tag = sprite->getTag();
  grid_.at(col, row) = nullptr;

  std::string section;
  if (tag < 1) {
    // e.g. tag -2 gives bonus 1.
    const std::size_t bonus = static_cast<std::size_t>(~tag);
    if (bonus < bonusSections_.size()) section = bonusSections_[bonus];
  } else {
    section = brickSection_[tag - 1];
  }
  const CCPoint at = sprite->getPosition();
  if (withPoints || withParticles) {
    // Goal keys are read with the tag as index, so goal_x1 is where type 0's bricks fly; a goal_x
    // of 0 sends no flight.
    const int goalX = getIniInt(section_.c_str(), "goal_x", tag, 0);
    const int goalY = getIniInt(section_.c_str(), "goal_y", tag, 0);
    if (goalX != 0) {
      for (int i = 0; iniHas(section, "particle_goal", i); ++i) {
        const float duration = static_cast<float>(iniNumber(section, "particle_goal_duration", i, "1.0"));
        CCFiniteTimeAction* move = CCMoveTo::create(duration, CCPoint(static_cast<float>(goalX), static_cast<float>(goalY)));
        // Only the first particle_goal of a brick killed with points reports to
        // onBrickReachedBottle, so each brick lowers its quota at most once.
        const bool reachesBottle = i == 0 && tag >= 1 && withPoints;
        CCAction* flight = move;
        if (reachesBottle)
          flight = CCSequence::createWithTwoActions(
              move, CCCallFuncN::create(this, callfuncN_selector(LevelLayer::onBrickReachedBottle)));
        CCParticleSystemQuad* effect = addEffect(iniText(section, "particle_goal", i, "").c_str(), at, flight);
        // The flight carries its brick type in its tag for the bottle's callback.
        if (effect && reachesBottle) effect->setTag(tag - 1);
      }
    }
    if (withParticles)
      for (int i = 0; iniHas(section, "particle", i); ++i) addEffect(iniText(section, "particle", i, "").c_str(), at, nullptr);
  }

  if (tag < 1) {
    // Bonus sprites are destroyed rather than pooled.
    sprite->removeFromParentAndCleanup(true);
    return -1;
  }
  const int type = tag - 1;
  sprite->setVisible(false);
  sprite->stopAllActions();
  // The sprite goes back to the top of its pool, and the count never passes kPoolSize.
  if (poolCount_[type] < kPoolSize) pools_[type][poolCount_[type]++] = sprite;
  return kind_[type];
}

void LevelLayer::clearBoard() {
  dropDrag();
  for (int col = 0; col < kColumns; ++col)
    for (int row = 0; row < kRows; ++row) killBrick(col, row, false, false);
}

void LevelLayer::removeNode(CCNode* node) {
  // Also serves as the callback that ends the floating labels' action sequences.
  if (node) node->removeFromParentAndCleanup(true);
}

void LevelLayer::showFloatingPoints(int col, int row, int64_t points) {
  const CCPoint at = cellCentre(col, row);
  showFloatingPoints(at.x, at.y, points);
}

void LevelLayer::showFloatingPoints(float x, float y, int64_t points) {
  // The score changes even when the label cannot be made. The label fades, rises 50 units and
  // grows 8 times over 0.5 s, and then removes itself.
  score_ = bottle::addPoints(score_, points);
  CCLabelBMFont* label = CCLabelBMFont::create(std::to_string(points).c_str(), kPointsFont);
  if (!label) return;
  label->setPosition(CCPoint(x, y));
  addChild(label);
  label->runAction(CCSequence::createWithTwoActions(CCFadeOut::create(0.5f),
                                                    CCCallFuncN::create(this, callfuncN_selector(LevelLayer::removeNode))));
  label->runAction(CCMoveBy::create(0.5f, CCPoint(0, 50)));
  label->runAction(CCScaleTo::create(0.5f, 8.0f));
}

void LevelLayer::onBrickReachedBottle(CCNode* node) {
  // The node is the flight's particle effect, whose tag killBrick set to the brick type. A quota
  // already at 0 or below is ignored, so it never drops below 0 here.
  const int type = node ? node->getTag() : -1;
  if (type < 0 || type >= kMaxTypes || quota_[type] <= 0) return;
  --quota_[type];
  // The fill sound plays at most once per kBottleFillSoundGap seconds, however many bricks arrive.
  if (bottleFillTimer_ < 0) {
    bottleFillTimer_ = kBottleFillSoundGap;
    playIniSample("audio", "bottle_fill", 0);
  }
  // When a quota reaches 0, its glow pulses forever over bottle_full_fade_time seconds, and the
  // full-bottle bonus appears at the glow. The type's text then holds for 1 s before fading and
  // growing over 0.5 s.
  if (quota_[type] == 0 && glow_[type]) {
    const float period = sectionFloat("bottle_full_fade_time", "1.0");
    glow_[type]->runAction(CCRepeatForever::create(
        CCSequence::createWithTwoActions(CCFadeIn::create(period / 2), CCFadeOut::create(period / 2))));
    const CCPoint at = glow_[type]->getPosition();
    showFloatingPoints(at.x, at.y, getIniInt(section_.c_str(), "bottle_full_bonus", 0, 0));
    playIniSample(section_.c_str(), "bottle_full_sound", 0);
    const std::string text = iniText(section_, "bottle_full_text", type + 1, "");
    const std::string font = iniText(section_, "bottle_full_font", 0, "");
    const int size = getIniInt(section_.c_str(), "bottle_full_font_size", 0, 0);
    if (CCLabelTTF* label = CCLabelTTF::create(text.c_str(), font.c_str(), static_cast<float>(size))) {
      label->setPosition(CCPoint(320, 480));
      addChild(label);
      label->runAction(CCSequence::create(CCDelayTime::create(1.0f), CCFadeOut::create(0.5f),
                                          CCCallFuncN::create(this, callfuncN_selector(LevelLayer::removeNode)), nullptr));
      label->runAction(CCSequence::createWithTwoActions(CCDelayTime::create(1.0f), CCScaleTo::create(0.5f, 8.0f)));
    }
  }
  updateBottleDisplay();
  wonTest();
}

bool LevelLayer::wonTest() {
  // A level that asks for no brick at all (a game without "bricks_to_complete") is never won: it goes on
  // until the player leaves it.
  if (!bottle::hasGoal(initialQuota_) || !bottle::allQuotasMet(quota_)) return false;
  // levelWon_ keeps settle from showing the game-over popup while the won popup is open.
  quota_[0] = -1;
  levelWon_ = true;
  if (MenuLayer* popup = MenuLayer::create("popup_level_won", this)) addChild(popup, kPopupZ);
  return true;
}

void LevelLayer::startPointBonus(int bricks) {
  // Asks which point bonus, if any, a clear of this many bricks earns, then draws a cell that
  // holds a brick and no bonus. The bonus sits above the brick at kPointBonusZ and lasts def->time
  // seconds, counted down by agePointBonuses; a kill with points on that cell pays it.
  const PointBonusDef* def = bottle::earnedPointBonus(pointBonuses_, bricks);
  if (!def) return;
  const auto cell = bottle::drawPointBonusCell(
      random_, [&](int col, int row) { return grid_.at(col, row) && !pointBonus_.at(col, row); });
  if (!cell) return;  // never take a cell that already shows one: its sprite would be orphaned
  CCSprite* sprite = makeSprite(def->image);
  sprite->setPosition(cellCentre(cell->col, cell->row));
  appear(sprite);
  addChild(sprite, kPointBonusZ);
  pointBonus_.at(*cell) = sprite;
  pointBonusTime_.at(*cell) = static_cast<float>(def->time);
  pointBonusSection_.at(*cell) = def->section;
  playIniSample(def->section.c_str(), "sample_appear", 0);
}

void LevelLayer::afterClear(int col, int row, int count) {
  // The hint countdown restarts, bottles update and a win is tested before the group's points,
  // computed by groupPoints from the count and both multipliers, are shown.
  hintTimer_ = sectionFloat("hint_delay", "3");
  updateBottleDisplay();
  wonTest();
  startPointBonus(count);
  showFloatingPoints(col, row, bottle::groupPoints(count, scoreMul1_, scoreMul2_));
}

// ---------------------------------------------------------------- per frame

bool LevelLayer::isBoardStuck() const { return bottle::isBoardStuck(tagGrid(), rules_); }

void LevelLayer::update(float dt) {
  // Completes the HUD lookup that onReload deferred to this frame.
  if (hudStale_) refreshHud();
  // Behind one of the layer's own popups the board stands still: no hints, and neither the hint countdown nor
  // the double-tap window runs (they go on once it closes); what is falling still lands and point bonuses still
  // age.
  const bool behindPopup = openPopupOf(this) != nullptr;
  bottleFillTimer_ -= dt;
  if (!behindPopup) {
    doubleTapTimer_ -= dt;
    // The phase wraps within [0,1) at 0.8 per second, so one hint wobble lasts 1.25 s.
    hintPhase_ = std::fmod(hintPhase_ + dt * 0.8f, 1.0f);
    if (hintTimer_ >= 0) hintTimer_ -= dt;
  }
  showHints(!behindPopup);
  rollScoreLabel(dt);
  if (refillPending_ || falling_) settle(dt);
  agePointBonuses(dt);
  // Tells the scheduler how long this layer may rest before its next update; 0 keeps it updating
  // every frame.
  getScheduler()->setUpdateRest(this, restSeconds(behindPopup));
}

float LevelLayer::restSeconds(bool behindPopup) const {
  // Returns 0 while anything moves, a drag is held or the HUD is stale; otherwise it returns the
  // shortest remaining timer through RestTime.
  if (hudStale_ || held_ || swapTarget_ || refillPending_ || falling_) return 0;
  if (scoreLabel_ && nodeText(scoreLabel_) != std::to_string(score_)) return 0;  // still rolling
  RestTime rest;
  rest.wakeAfter(bottleFillTimer_);
  for (int col = 0; col < kColumns; ++col)
    for (int row = 0; row < kRows; ++row)
      if (pointBonus_.at(col, row)) rest.wakeAfter(pointBonusTime_.at(col, row));
  // Behind a popup only the fill-sound gap and point-bonus lifetimes count, since the other timers
  // are frozen.
  if (behindPopup) return rest.seconds();
  rest.wakeAfter(doubleTapTimer_);
  // Once the hint countdown has ended, any hinted brick on the board wobbles and needs every
  // frame; before that, the layer wakes when the countdown ends.
  if (hintTimer_ < 0) {
    for (int row = 0; row < kRows; ++row)
      for (int col = 0; col < kColumns; ++col)
        if (grid_.at(col, row) && hinted_.at(col, row)) return 0;  // the hints wobble
  } else {
    rest.wakeAfter(hintTimer_);
  }
  return rest.seconds();
}

void LevelLayer::findHintedCells() {
  const bottle::TagGrid tags = tagGrid();
  // The clearable cells are searched again only when the tags have changed since the last search,
  // because clearableAt runs once per cell.
  if (hintsFound_ && tags == hintTags_) return;
  hintTags_ = tags;
  hintsFound_ = true;
  for (int col = 0; col < kColumns; ++col)
    for (int row = 0; row < kRows; ++row) hinted_.at(col, row) = bottle::clearableAt(tags, rules_, {col, row}) != 0;
}

void LevelLayer::showHints(bool allowed) {
  const bool hinting = allowed && hintTimer_ < 0;
  if (hinting) findHintedCells();
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kColumns; ++col) {
      CCSprite* sprite = grid_.at(col, row);
      // Sprites with running actions are skipped so fades and scale-ups are not overwritten, and
      // so are the held brick and its target.
      if (!sprite || sprite == held_ || sprite == swapTarget_ || sprite->numberOfRunningActions() > 0) continue;
      if (!hinting || !hinted_.at(col, row)) {
        sprite->setScale(1.0f);
        sprite->setRotation(0.0f);
      } else {
        const bottle::HintPose pose = bottle::hintPose(col, row, hintPhase_);
        sprite->setScale(pose.scale);
        sprite->setRotation(pose.rotation);
      }
    }
  }
}

void LevelLayer::rollScoreLabel(float dt) {
  // Every score_delay seconds (0.1 by default) the label moves one step toward the score through
  // rollScoreText, with a sound per step.
  scoreTimer_ -= dt;
  if (scoreTimer_ >= 0) return;
  scoreTimer_ = sectionFloat("score_delay", "0.1");
  if (!scoreLabel_) return;
  const std::string target = std::to_string(score_);
  const std::string shown = nodeText(scoreLabel_);
  if (shown == target) return;
  setNodeText(scoreLabel_, bottle::rollScoreText(shown, target).c_str());
  playIniSample("audio", "score", 0);
}

void LevelLayer::dropHitComboBonus() {
  // Each combo the history matches drops one bonus brick at the entry height, in the column and
  // cell drawBonusDrop picks, and settle then lets it fall. The history clears after each drop, so
  // later combos in the list meet an empty history.
  for (const HitComboDef& combo : hitCombos_) {
    if (!bottle::historyMatches(history_, combo)) continue;
    const auto drop = bottle::drawBonusDrop(random_, combo, tagGrid());
    if (!drop) continue;
    CCSprite* sprite = makeBonusSprite(drop->bonus);
    sprite->setPosition(CCPoint(drop->col * kCell + kCell / 2, kEntryY));
    appear(sprite);
    playIniSample(bonusSections_[drop->bonus].c_str(), "sample_appear", 0);
    addChild(sprite);
    grid_.at(drop->col, drop->row) = sprite;
    history_.clear();
  }
}

void LevelLayer::settle(float dt) {
  // Any sprite still animating makes the board busy. Resting sprites below full opacity (faded
  // group members) are killed with points and particles, which sends them to their bottles.
  bool busy = false;
  for (int col = 0; col < kColumns; ++col) {
    for (int row = 0; row < kRows; ++row) {
      CCSprite* sprite = grid_.at(col, row);
      if (!sprite || sprite == held_ || sprite == swapTarget_) continue;
      if (sprite->numberOfRunningActions() > 0) {
        busy = true;
      } else if (sprite->getOpacity() < 255) {
        killBrick(col, row, true, true);
        updateBottleDisplay();
        wonTest();
      }
    }
  }
  if (busy) return;

  // Columns are compacted only once nothing animates, so the faded bricks are gone before the
  // board closes up.
  if (refillPending_) {
    refillPending_ = false;
    grid_.compactDown();
    falling_ = true;
    dropHitComboBonus();
  }

  const bool wasFalling = falling_;
  falling_ = false;
  bool landed = false;
  // Sprites above their cell move down kFallSpeed*dt per frame: at dt 0.016 that is 16 units. A
  // step that would reach or pass the centre lands the sprite exactly on it.
  for (int col = 0; col < kColumns; ++col) {
    for (int row = 0; row < kRows; ++row) {
      CCSprite* sprite = grid_.at(col, row);
      if (!sprite) continue;
      const CCPoint centre = cellCentre(col, row);
      const CCPoint at = sprite->getPosition();
      if (at.x == centre.x && at.y == centre.y) continue;
      float y = at.y - dt * kFallSpeed;
      if (centre.y <= y) {
        falling_ = true;
      } else {
        y = centre.y;
        landed = true;
      }
      sprite->setPositionY(y);
    }
  }

  // When the last fall ends, each column whose landingRow is not negative gets a new brick at the
  // entry height and refillPending_ is set again. Refills thus repeat through compactDown until no
  // column takes one or a pool runs out.
  if (wasFalling && !falling_) {
    for (int col = 0; col < kColumns; ++col) {
      const int row = grid_.landingRow(col);
      if (row < 0) continue;
      CCSprite* sprite = takeFromPool(drawBrickType());
      if (!sprite) continue;
      sprite->setPosition(CCPoint(col * kCell + kCell / 2, kEntryY));
      grid_.at(col, row) = sprite;
      refillPending_ = true;
    }
  }
  if (landed && !dropSample_.empty()) playSample(dropSample_.c_str());

  // Only games with bricks_to_complete can end stuck, and only once nothing is falling.
  if (!falling_ && !levelWon_ && !gameOverShown_ && getIniInt(section_.c_str(), "bricks_to_complete", 0, 0) != 0 &&
      isBoardStuck()) {
    // One game-over popup per game: the stuck test can hold again while the last bricks land.
    gameOverShown_ = true;
    if (MenuLayer* popup = MenuLayer::create("popup_game_over", this)) addChild(popup, kPopupZ);
  }
}

void LevelLayer::agePointBonuses(float dt) {
  // Each bonus loses dt from its lifetime and is removed once the lifetime drops below 0, without
  // paying points.
  for (int col = 0; col < kColumns; ++col) {
    for (int row = 0; row < kRows; ++row) {
      CCSprite* bonus = pointBonus_.at(col, row);
      if (!bonus) continue;
      pointBonusTime_.at(col, row) -= dt;
      if (pointBonusTime_.at(col, row) >= 0) continue;
      bonus->removeFromParentAndCleanup(true);
      pointBonus_.at(col, row) = nullptr;
      pointBonusSection_.at(col, row).clear();
    }
  }
}

// ---------------------------------------------------------------- touches

CCPoint LevelLayer::touchCell(CCTouch* touch) const {
  // Gives the touch in cell units of the parent's space, e.g. a point at (1.5*kCell, 0.2*kCell)
  // gives (1.5, 0.2), which is column 1, row 0.
  const CCPoint location = touch->getLocation();
  const CCPoint local = getParent() ? getParent()->convertToNodeSpace(location) : location;
  return CCPoint(local.x / kCell, local.y / kCell);
}

bool LevelLayer::ccTouchBegan(CCTouch* touch, CCEvent*) {
  // Input between a reload and the next frame finds the HUD's rebuilt nodes, not the ones it dropped.
  if (hudStale_) refreshHud();
  dragFailed_ = false;
  // While the board settles, or another touch holds a brick, the touch is claimed but does
  // nothing.
  if (refillPending_ || falling_ || touchId_ != -1) return true;
  const CCPoint at = touchCell(touch);
  // Touches outside the board are not claimed, so other handlers can take them.
  if (!(at.x >= 0 && at.x < kColumns && at.y >= 0 && at.y < kRows)) return false;
  const int col = static_cast<int>(at.x);
  const int row = static_cast<int>(at.y);
  heldCol_ = targetCol_ = col;
  heldRow_ = targetRow_ = row;
  CCSprite* sprite = grid_.at(col, row);
  if (!sprite) {
    // A tap on an empty cell closes any double-tap window.
    doubleTapTimer_ = 0;
    return true;
  }
  // The snapshot is taken before the clear, so undo returns to the board as it was before this
  // double tap, even when nothing clears.
  if (col == lastTapCol_ && row == lastTapRow_ && doubleTapTimer_ > 0) {
    doubleTapTimer_ = 0;
    lastTapCol_ = -1;
    takeUndoSnapshot();
    const int count = resolveAt(col, row, false);
    if (count > 0) afterClear(col, row, count);
    return true;
  }
  lastTapCol_ = col;
  lastTapRow_ = row;
  doubleTapTimer_ = kDoubleTapTime;
  const int tag = sprite->getTag();
  // Only normal and joker bricks can be dragged; a bonus or any other kind only opens the
  // double-tap window.
  if (tag < 1 || (kind_[tag - 1] != bottle::kNormal && kind_[tag - 1] != bottle::kJoker)) return true;
  touchId_ = touch->getID();
  held_ = sprite;
  sprite->setOpacity(kHeldOpacity);
  sprite->setScale(1.0f);
  sprite->runAction(CCScaleTo::create(0.05f, 2.0f));
  reorderChild(sprite, 2);
  return true;
}

void LevelLayer::putBack(CCSprite* sprite, int col, int row) {
  // Undoes the swap preview: normal z order and scale, back at its own cell's centre.
  reorderChild(sprite, 0);
  sprite->setScale(1.0f);
  placeBrickSprite(col, row);
}

void LevelLayer::ccTouchMoved(CCTouch* touch, CCEvent*) {
  if (hudStale_) refreshHud();
  // Moves the held brick with the finger, limited by constrainDrag around its cell.
  if (!held_ || touch->getID() != touchId_) return;
  const CCPoint at = touchCell(touch);
  const bottle::DragPoint point = bottle::constrainDrag(at.x, at.y, heldCol_, heldRow_);
  held_->setPosition(CCPoint(point.x * kCell, point.y * kCell));
  if (bottle::insideHeldCell(point, heldCol_, heldRow_)) {
    if (swapTarget_) {
      putBack(swapTarget_, targetCol_, targetRow_);
      swapTarget_ = nullptr;
      held_->setOpacity(kHeldOpacity);
    }
    dragFailed_ = false;
    return;
  }
  const bottle::Cell cell = bottle::cellAt(point);
  CCSprite* candidate = grid_.at(cell);
  // The brick under the finger becomes the target only if swapMakesGroup says the swap forms a
  // group, and it is previewed enlarged in the held brick's cell.
  if (candidate && !bottle::swapMakesGroup(tagGrid(), rules_, {heldCol_, heldRow_}, cell)) candidate = nullptr;
  // Read by ccTouchEnded to play the no-swap sound when the drag found no target.
  dragFailed_ = candidate == nullptr;
  if (candidate != swapTarget_) {
    if (swapTarget_) putBack(swapTarget_, targetCol_, targetRow_);
    targetCol_ = cell.col;
    targetRow_ = cell.row;
    swapTarget_ = candidate;
    if (candidate) {
      reorderChild(candidate, 1);
      candidate->setScale(1.5f);
      candidate->setPosition(cellCentre(heldCol_, heldRow_));
    }
  }
  held_->setOpacity(swapTarget_ ? 255 : kHeldOpacity);
}

void LevelLayer::ccTouchEnded(CCTouch* touch, CCEvent* event) {
  if (hudStale_) refreshHud();
  // Only the touch holding the brick is handled; with nothing held, any touch passes. Clean-up
  // always goes through ccTouchCancelled.
  if (touchId_ != -1 && touch->getID() != touchId_) return;
  // The swap stands only while both bricks are still where the drag found them.
  if (swapTarget_ && grid_.at(heldCol_, heldRow_) == held_ && grid_.at(targetCol_, targetRow_) == swapTarget_) {
    // Only the grid is exchanged here; dropDrag then places each sprite at the cell the grid now
    // gives it.
    grid_.exchange({heldCol_, heldRow_}, {targetCol_, targetRow_});
    playIniSample("audio", "block_swap", 0);
    hintTimer_ = sectionFloat("hint_delay", "3");
  } else if (!swapTarget_ && held_ && dragFailed_) {
    playIniSample("audio", "block_noswap", 0);
  }
  ccTouchCancelled(touch, event);
}

void LevelLayer::ccTouchCancelled(CCTouch* touch, CCEvent*) {
  if (touchId_ != -1 && touch->getID() != touchId_) return;
  dropDrag();
}

void LevelLayer::dropDrag() {
  // Positions come from the grid, not from the sprites. After a swap, placing heldCol_/heldRow_
  // moves the former target there and the held brick moves to the target's cell.
  if (held_) {
    reorderChild(held_, 0);
    held_->stopAllActions();
    held_->setScale(1.0f);
    held_->setOpacity(255);
    placeBrickSprite(heldCol_, heldRow_);
    held_ = nullptr;
  }
  if (swapTarget_) {
    reorderChild(swapTarget_, 0);
    swapTarget_->setScale(1.0f);
    placeBrickSprite(targetCol_, targetRow_);
    swapTarget_ = nullptr;
  }
  touchId_ = -1;
}

// ---------------------------------------------------------------- popups and undo

void LevelLayer::onClick(MenuLayer* layer, CCObject*, const char* function) {
  // next_level raises the level, clears and refills the board, removes the popup that asked for
  // it, and resets the win, game-over, refill and undo state.
  if (hudStale_) refreshHud();
  const std::string command = function ? function : "";
  if (command == "next_level") {
    ++level_;
    levelWon_ = false;
    gameOverShown_ = false;
    clearBoard();
    fillBoard();
    // Removed with cleanup: a popup kept alive outside the scene would go on rebuilding itself on reloads.
    if (layer && layer != hud_ && layer->getParent() == this) removeLater(layer);
    refillPending_ = false;
    falling_ = false;
    setupLevelGoals();
    undoAvailable_ = false;
    enableUndoButton(false);
  }
  if (command == "game_over") {
    // The level label picks the highscore table as in refreshHud. If the entry scene cannot be
    // made, the game goes to the main menu.
    const char* table = levelLabel_ ? "h-normal" : "h-zen";
    CCScene* next = HighscoreEntryScene::create(table, score_, level_);
    CCScene* shown = next ? createTransition("menu_highscore_entry", next)
                          : createTransition("menu_main", MenuScene::create("menu_main"));
    if (shown) CCDirector::sharedDirector()->replaceScene(shown);
  }
  if (command == "ask_main") {
    if (MenuLayer* popup = MenuLayer::create("popup_exit_to_main", this)) addChild(popup, 0);
  }
  if (command == "undo") restoreUndoSnapshot();
}

bottle::Snapshot LevelLayer::makeSnapshot() const {
  // Keeps everything needed to rebuild the board: score, clear history, level, quotas, random
  // state, deck, every cell's tag (row first) and each point bonus's section, cell and remaining
  // time. Tags are kept rather than sprites.
  bottle::Snapshot snapshot;
  snapshot.section = section_;
  snapshot.score = score_;
  snapshot.history = history_;
  snapshot.level = level_;
  std::copy(quota_, quota_ + kMaxTypes, snapshot.quota);
  std::copy(initialQuota_, initialQuota_ + kMaxTypes, snapshot.initialQuota);
  snapshot.random = random_;
  snapshot.deck = deck_;
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kColumns; ++col) {
      snapshot.tags[row][col] = tagAt(col, row);
      if (pointBonus_.at(col, row))
        snapshot.pointBonuses.push_back({pointBonusSection_.at(col, row), col, row, pointBonusTime_.at(col, row)});
    }
  }
  return snapshot;
}

void LevelLayer::applySnapshot(const bottle::Snapshot& snapshot) {
  // placeTags clears the board first, which removes every current point bonus. A saved bonus whose
  // section names no known point bonus is then skipped, although its time is written.
  score_ = snapshot.score;
  history_ = snapshot.history;
  level_ = snapshot.level;
  std::copy(snapshot.quota, snapshot.quota + kMaxTypes, quota_);
  std::copy(snapshot.initialQuota, snapshot.initialQuota + kMaxTypes, initialQuota_);
  random_ = snapshot.random;
  deck_ = snapshot.deck;
  bottle::TagGrid tags;
  for (int row = 0; row < kRows; ++row)
    for (int col = 0; col < kColumns; ++col) tags.at(col, row) = snapshot.tags[row][col];
  placeTags(tags);
  for (const bottle::PointBonusState& saved : snapshot.pointBonuses) {
    pointBonusTime_.at(saved.col, saved.row) = saved.time;
    const auto def = std::find_if(pointBonuses_.begin(), pointBonuses_.end(),
                                  [&](const PointBonusDef& d) { return d.section == saved.section; });
    if (def == pointBonuses_.end()) continue;
    if (CCSprite* old = pointBonus_.at(saved.col, saved.row)) old->removeFromParentAndCleanup(true);
    CCSprite* sprite = makeSprite(def->image);
    sprite->setPosition(cellCentre(saved.col, saved.row));
    addChild(sprite, kPointBonusZ);
    pointBonus_.at(saved.col, saved.row) = sprite;
    pointBonusSection_.at(saved.col, saved.row) = saved.section;
  }
  setScoreLabel();
  updateBottleDisplay();
}

void LevelLayer::placeTags(const bottle::TagGrid& tags) {
  // clearBoard returns every brick to its pool first, so takeFromPool can hand the same sprites
  // back. A type whose pool runs short leaves its cell empty.
  clearBoard();
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kColumns; ++col) {
      const int tag = tags.at(col, row);
      CCSprite* sprite = nullptr;
      if (tag > 0) {
        sprite = takeFromPool(tag - 1);
      } else if (tag < 0) {
        sprite = makeBonusSprite(~tag);
        addChild(sprite);
      }
      grid_.at(col, row) = sprite;
      placeBrickSprite(col, row);
    }
  }
}

void LevelLayer::xferState(core::xfer::VirtualBase& transfer) {
  // Saving writes a fresh snapshot. A loaded one is applied only if the transfer has no error, it
  // belongs to this section and snapshotFitsGame accepts it for this brick and bonus count.
  if (!transfer.IsLoading()) {
    bottle::Snapshot snapshot = makeSnapshot();
    snapshot.xfer(transfer);
    return;
  }
  // Loaded into a copy first: a damaged snapshot leaves the board as it is.
  bottle::Snapshot snapshot;
  snapshot.xfer(transfer);
  if (transfer.GetError() || snapshot.section != section_ ||
      !bottle::snapshotFitsGame(snapshot, brickCount_, bonusSections_.size()))
    return;
  applySnapshot(snapshot);
}

void LevelLayer::takeUndoSnapshot() {
  bottle::Snapshot snapshot = makeSnapshot();
  undoBuffer_ = bottle::saveSnapshot(snapshot);
  // An empty saved buffer leaves undo unavailable.
  undoAvailable_ = !undoBuffer_.empty();
  enableUndoButton(undoAvailable_);
}

void LevelLayer::restoreUndoSnapshot() {
  // Undo is used up before loading, so one snapshot restores at most once. A buffer that fails to
  // load or to fit leaves the board as it is.
  if (!undoAvailable_) return;
  undoAvailable_ = false;
  enableUndoButton(false);
  bottle::Snapshot snapshot;
  if (!bottle::loadSnapshot(undoBuffer_.data(), undoBuffer_.size(), snapshot)) return;
  if (snapshot.section != section_ || !bottle::snapshotFitsGame(snapshot, brickCount_, bonusSections_.size())) return;
  applySnapshot(snapshot);
}
