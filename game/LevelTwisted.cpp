/*
 * Plays and edits a puzzle of stones on a kPuzzleColumns by kPuzzleRows grid. The level data in
 * level_ is turned into Stone sprites by buildBoard, and in play a touch picks up a stone and
 * drags it one square at a time; each step resolves or glues the group at the new square, and
 * lifting the finger runs the win and loss tests. In the editor, touches paint level_ and
 * buildBoard rebuilds every sprite from it. Each Stone keeps its textures, overlay, connection
 * mark and limit label in step with its own state, the clock runs in update, and savedText_ tells
 * leaving and window close whether edits are unsaved.
 */
#include "game/LevelTwisted.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/ini_store.h"
#include "app/variant_toggle.h"
#include "framework/actions/CCActionInterval.h"
#include "framework/director/CCDirector.h"
#include "framework/director/CCScheduler.h"
#include "framework/input/CCTouch.h"
#include "framework/nodes/CCProtocols.h"
#include "framework/text/CCLabelBMFont.h"
#include "framework/text/CCTextFieldTTF.h"
#include "framework/textures/CCTextureCache.h"
#include "game/ChooseLevelScene.h"
#include "game/GameScene.h"
#include "game/digit_field.h"
#include "game/editor_tools.h"
#include "game/layer_hud.h"
#include "game/level_file.h"
#include "game/puzzle_rules.h"
#include "menu/MenuLayer.h"
#include "menu/MenuScene.h"
#include "menu/ScaledScene.h"
#include "menu/highscore_labels.h"
#include "menu/transitions.h"

using namespace cocos2d;

namespace {

// A picked-up stone grows to twice its size over kPickUpTime.
constexpr float kHeldScale = 2.0f;
constexpr float kPickUpTime = 0.05f;
// Opacity of a held stone that leans against an occupied square.
constexpr GLubyte kLeaningOpacity = 200;
// Wall markers fade to this opacity and back to 255, each way taking kWallFadeTime.
constexpr GLubyte kWallFadeLow = 128;
constexpr float kWallFadeTime = 1.0f;
constexpr float kPulseTime = 0.2f;
constexpr float kTileScale = 0.75f;
constexpr float kTilePulseScale = 0.6f;
constexpr float kBlockScale = 1.0f;
constexpr float kBlockPulseScale = 0.8f;
constexpr size_t kLevelNumberOffset = 5;  // "level" before the number
// Section of the leave question; openLeaveQuestion also compares open popups against this name.
constexpr char kLeavePopup[] = "popup_editor_leave";

// The texture of the section's "image" entry; a missing or empty entry gives null.
CCTexture2D* textureOfSection(const char* section) {
  const char* image = getIniValue(section, "image", 0, "");
  return image && *image ? CCTextureCache::sharedTextureCache()->addImage(image) : nullptr;
}

// Shows the whole image on the sprite; a missing image leaves the sprite without texture (it draws nothing).
void showWholeTexture(CCSprite* sprite, CCTexture2D* texture) {
  sprite->setTexture(texture);
  // The rect spans the whole image, so the sprite takes the image's size.
  sprite->setTextureRect(texture ? CCRect(0, 0, texture->getContentSize().width, texture->getContentSize().height)
                                 : CCRect(0, 0, 0, 0));
}

// A plain sprite child covering its parent from the corner, found again by tag.
CCSprite* coveringChild(CCNode* parent, int tag) {
  // An existing child with the tag is reused, so repeated rebuilds never stack overlays.
  if (auto* existing = dynamic_cast<CCSprite*>(parent->getChildByTag(tag))) return existing;
  CCSprite* sprite = CCSprite::create();
  // Anchor and position at the corner, so the child lines up with its parent's texture.
  sprite->setAnchorPoint(CCPoint(0, 0));
  sprite->setPosition(CCPoint(0, 0));
  parent->addChild(sprite, 1, tag);
  return sprite;
}

void setNumberText(CCNode* node, const char* format, int value) {
  // The buffer holds any int with the short formats used here.
  char text[20];
  std::snprintf(text, sizeof text, format, value);
  setNodeText(node, text);
}

// One full pulse takes 2 x kPulseTime, going to low and then back to high.
CCAction* pulse(float low, float high) {
  return CCRepeatForever::create(CCSequence::createWithTwoActions(CCScaleTo::create(kPulseTime, low),
                                                                  CCScaleTo::create(kPulseTime, high)));
}

}  // namespace

// ---- Stone ----

LevelTwisted::Stone* LevelTwisted::Stone::create(int kind, bool inEditor) {
  // init runs before setKind, so the first rebuild already knows whether the stone is in the
  // editor.
  Stone* stone = new Stone(inEditor);
  if (!stone->init()) {
    delete stone;
    return nullptr;
  }
  stone->autorelease();
  stone->setKind(kind);
  return stone;
}

LevelTwisted::Stone::~Stone() = default;

void LevelTwisted::Stone::setKind(int kind) {
  // Every setter returns when nothing changes. Kind, connections and move settings skip the
  // rebuild while hidden, because the hidden look ignores them; setHidden(false) rebuilds with the
  // latest values.
  if (kind == kind_) return;
  kind_ = kind;
  if (!hidden_) rebuild();
}

void LevelTwisted::Stone::setHidden(bool hidden) {
  if (hidden == hidden_) return;
  hidden_ = hidden;
  rebuild();
}

void LevelTwisted::Stone::setLocked(bool locked) {
  if (locked == locked_) return;
  locked_ = locked;
  rebuild();
}

void LevelTwisted::Stone::setConnections(int connections) {
  if (connections == connections_) return;
  connections_ = connections;
  if (!hidden_) rebuild();
}

void LevelTwisted::Stone::setMoveDirections(bool horizontal, bool vertical) {
  if (horizontal == canMoveH_ && vertical == canMoveV_) return;
  canMoveH_ = horizontal;
  canMoveV_ = vertical;
  if (!hidden_) rebuild();
}

void LevelTwisted::Stone::setMoveLimit(int moveLimit) {
  if (moveLimit == moveLimit_) return;
  moveLimit_ = moveLimit;
  // In play a spent limit takes away both directions, so the stone shows the "overlay_hv" lock; in
  // the editor the directions stay as the designer set them.
  if (moveLimit == 0 && !inEditor_) canMoveH_ = canMoveV_ = false;
  if (!hidden_) rebuild();
}

void LevelTwisted::Stone::rebuild() {
  // The image section is "brick_hidden", or "brick" plus the kind: kind 3 gives "brick3".
  char section[32];
  if (hidden_)
    std::snprintf(section, sizeof section, "brick_hidden");
  else
    std::snprintf(section, sizeof section, "brick%d", kind_);
  showWholeTexture(this, textureOfSection(section));

  // Hidden and fixed stones get no overlay, connection mark or limit label.
  const bool shown = !hidden_ && kind_ != kKindFixed;

  // The overlay name lists the blocked axes: canMoveH false and canMoveV true gives "overlay_h",
  // and a locked stone always gets "overlay_hv".
  if (shown && (!canMoveH_ || !canMoveV_ || locked_)) {
    std::string overlay = "overlay_";
    if (!canMoveH_ || locked_) overlay += 'h';
    if (!canMoveV_ || locked_) overlay += 'v';
    showWholeTexture(coveringChild(this, kOverlayTag), textureOfSection(overlay.c_str()));
  } else if (getChildByTag(kOverlayTag)) {
    removeChildByTag(kOverlayTag, true);
  }

  // The mark names the set bits in the order u, d, l, r: up plus right gives "conn_ur".
  if (shown && connections_ != 0) {
    std::string mark = "conn_";
    if (connections_ & kConnectUp) mark += 'u';
    if (connections_ & kConnectDown) mark += 'd';
    if (connections_ & kConnectLeft) mark += 'l';
    if (connections_ & kConnectRight) mark += 'r';
    showWholeTexture(coveringChild(this, kConnectionTag), textureOfSection(mark.c_str()));
  } else if (getChildByTag(kConnectionTag)) {
    removeChildByTag(kConnectionTag, true);
  }

  // In play a stone shows its remaining moves down to 1, in the editor down to 0.
  const int threshold = inEditor_ ? -1 : 0;
  if (shown && moveLimit_ > threshold) {
    char text[20];
    std::snprintf(text, sizeof text, "%d", moveLimit_);
    // The label is found again by tag and only its text changes; if the font fails to create a
    // label, none is added and the next rebuild tries again.
    if (auto* label = dynamic_cast<CCLabelBMFont*>(getChildByTag(kLimitTag))) {
      label->setString(text);
    } else if (CCLabelBMFont* created =
                   CCLabelBMFont::create(text, getIniValue("misc", "move_limit_font", 0, ""))) {
      // The label sits at the centre of the stone's square.
      created->setPosition(CCPoint(kPuzzleSquare / 2, kPuzzleSquare / 2));
      addChild(created, 2, kLimitTag);
    }
  } else if (getChildByTag(kLimitTag)) {
    removeChildByTag(kLimitTag, true);
  }
}

// ---- Creation ----

LevelTwisted::LevelTwisted(const char* name, MenuLayer* hud, bool editing)
    : levelName_(name ? name : ""), hud_(hud), random_(Random::initialSeed()), editing_(editing) {
  // The level file is read before init, so init builds the board from it.
  if (!levelName_.empty()) loadLevel(levelName_.c_str());
  if (hud_) hud_->setClickCallback(this);
  if (editing_) {
    // The editor starts on page 0, and savedText_ holds the level as loaded so later edits can be
    // detected.
    setEditorPage(0);
    savedText_ = formatLevelFile(level_, levelName_);
    setWindowCloseGuard(this);
  }
  // The reload listener and the close guard are both taken back in the destructor.
  addReloadListener(this);
}

LevelTwisted::~LevelTwisted() {
  clearWindowCloseGuard(this);
  removeReloadListener(this);
}

LevelTwisted* LevelTwisted::create(const char* name, MenuLayer* hud, bool editing) {
  return createNode<LevelTwisted>(name, hud, editing);
}

LevelTwisted* LevelTwisted::createCopy(const LevelData& level, MenuLayer* hud) {
  // An empty name makes the constructor load nothing; level_ is set before init so buildBoard uses
  // the copy, and testCopy_ changes the HUD title and how game_over, game_retry and next_level
  // behave.
  LevelTwisted* layer = new LevelTwisted("", hud, false);
  layer->testCopy_ = true;
  layer->level_ = level;
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool LevelTwisted::saveLevel(const LevelData& level, const char* name) { return saveLevelFile(level, name); }

void LevelTwisted::loadLevel(const char* name) { level_ = loadLevelFile(name); }

bool LevelTwisted::init() {
  if (!CCLayer::init()) return false;
  buildBoard();
  updateVisibleStones();
  timeLeft_ = level_.maxTime + 0.99f;
  movesUsed_ = 0;
  showHudState();
  scheduleUpdate();
  setTouchMode(kCCTouchesOneByOne);
  setTouchEnabled(true);
  return true;
}

// ---- Board ----

void LevelTwisted::buildBoard() {
  while (getChildByTag(kWallMarkerTag)) removeChildByTag(kWallMarkerTag, true);
  for (int row = 0; row < kPuzzleRows; ++row)
    for (int column = 0; column < kPuzzleColumns; ++column) {
      // Old sprites go before new ones are made, and heldStone_ is cleared if it was one of them,
      // so it never points at a removed stone.
      if (Stone* old = grid_.at(column, row)) {
        if (old == heldStone_) heldStone_ = nullptr;
        grid_.at(column, row) = nullptr;
        removeChild(old, true);
      }
      // Level cells are indexed [column][row], the same order as grid_.at.
      const LevelCell& cell = level_.cells[column][row];
      if (cell.kind != kKindEmpty) {
        if (Stone* stone = Stone::create(cell.kind, editing_)) {
          stone->setMoveDirections(cell.canMoveH, cell.canMoveV);
          stone->setConnections(cell.connections);
          // A negative moveLimit in the cell leaves the stone's own default limit.
          if (cell.moveLimit >= 0) stone->setMoveLimit(cell.moveLimit);
          addChild(stone, 0);
          grid_.at(column, row) = stone;
          placeStone(column, row);
        }
      }
      if (level_.useWalls && cell.wall) {
        CCSprite* marker = CCSprite::create();
        showWholeTexture(marker, textureOfSection("wall_here"));
        marker->runAction(CCRepeatForever::create(CCSequence::createWithTwoActions(
            CCFadeTo::create(kWallFadeTime, kWallFadeLow), CCFadeTo::create(kWallFadeTime, 255))));
        // The marker sits at the square's centre: x = kPuzzleSquare x column + kPuzzleSquare / 2,
        // the same place placeStone uses.
        marker->setPosition(CCPoint(kPuzzleSquare * column + kPuzzleSquare / 2, kPuzzleSquare * row + kPuzzleSquare / 2));
        addChild(marker, 1, kWallMarkerTag);
      }
    }
}

void LevelTwisted::placeStone(int column, int row) {
  if (Stone* stone = stoneAt(column, row))
    stone->setPosition(CCPoint(kPuzzleSquare * column + kPuzzleSquare / 2, kPuzzleSquare * row + kPuzzleSquare / 2));
}

// A value snapshot of kinds and connections for the rule functions; empty squares keep
// PuzzleBoard's default.
PuzzleBoard LevelTwisted::boardView() const {
  PuzzleBoard board;
  for (int column = 0; column < kPuzzleColumns; ++column)
    for (int row = 0; row < kPuzzleRows; ++row)
      if (const Stone* stone = grid_.at(column, row))
        board.at(column, row) = StoneView{stone->getKind(), stone->getConnections()};
  return board;
}

int LevelTwisted::groupSizeAt(int column, int row) {
  // Besides the size, this leaves the group's membership in search_, which glueGroup and
  // resolveGroup read through inGroup, so it must run before those reads.
  return search_.groupSizeAt(boardView(), column, row, g_variantToggle);
}

bool LevelTwisted::hasStonesLeft() const { return ::hasStonesLeft(boardView()); }

// ---- Play rules ----

void LevelTwisted::glueGroup(int column, int row) {
  const int n = groupSizeAt(column, row);
  // Only a group of at least level_.glue stones is glued; 0 means no group at that square.
  if (n == 0 || n < level_.glue) return;
  for (int c = 0; c < kPuzzleColumns; ++c)
    for (int r = 0; r < kPuzzleRows; ++r)
      if (search_.inGroup(c, r) && grid_.at(c, r)) grid_.at(c, r)->setLocked(true);
}

int LevelTwisted::resolveGroup(int column, int row) {
  const int n = groupSizeAt(column, row);
  // Below level_.connect nothing happens and 0 is returned, which makes stepHeldStone try glueing
  // instead.
  if (n == 0 || n < level_.connect) return 0;
  for (int c = 0; c < kPuzzleColumns; ++c)
    for (int r = 0; r < kPuzzleRows; ++r) {
      Stone* stone = grid_.at(c, r);
      if (!search_.inGroup(c, r) || !stone) continue;
      const int kind = stone->getKind();
      // resolvedKind decides each group member's fate: kKindEmpty removes it, any other value
      // becomes its new kind.
      const int next = resolvedKind(kind, c, r, level_);
      if (next == kKindEmpty) {
        // The stone under the finger can go too: let go of it first.
        if (stone == heldStone_) {
          heldStone_ = nullptr;
          touchId_ = -1;
        }
        grid_.at(c, r) = nullptr;
        removeChild(stone, true);
        continue;
      }
      stone->setKind(next);
      // Leaving a changing kind also lifts the stone's lock.
      if (isChangingKind(kind)) stone->setLocked(false);
      if (next == kKindFixed) {
        // Only loose stones are hidden and shown again by the visible count: a fixed one is shown for good.
        stone->setHidden(false);
        // lost_ is checked first so a second fixed stone off the wall does not lose the level
        // again.
        if (!lost_ && fixedStoneOffWall(level_, c, r)) loseLevel();
      }
    }
  // Removed and changed stones alter the stone count, so visibility is worked out again.
  updateVisibleStones();
  return n;
}

// Every stone-kind stone is counted and shown first; in play stonesToHide then gives how many
// random ones to hide again. The editor always shows them all.
void LevelTwisted::updateVisibleStones() {
  int count = 0;
  for (int column = 0; column < kPuzzleColumns; ++column)
    for (int row = 0; row < kPuzzleRows; ++row)
      if (Stone* stone = grid_.at(column, row); stone && isStoneKind(stone->getKind())) {
        ++count;
        stone->setHidden(false);
      }
  if (editing_) return;
  for (int i = stonesToHide(count, level_.numVisible); i > 0; --i) hideRandomStone();
}

void LevelTwisted::hideRandomStone() {
  // A random square is drawn first and given to squareToHide together with the candidates.
  const int column = random_.next(kPuzzleColumns);
  const int row = random_.next(kPuzzleRows);
  bool candidate[kPuzzleColumns][kPuzzleRows] = {};
  for (int c = 0; c < kPuzzleColumns; ++c)
    for (int r = 0; r < kPuzzleRows; ++r) {
      const Stone* stone = grid_.at(c, r);
      // The held stone, hidden stones and non-stone kinds are never chosen, so the stone in the
      // hand never disappears.
      candidate[c][r] = stone && stone != heldStone_ && isStoneKind(stone->getKind()) && !stone->isHidden();
    }
  const int square = squareToHide(candidate, column, row);
  // A negative result means no candidate, and nothing is hidden. A square index maps back with %
  // and /: if kPuzzleColumns were 6, square 14 would be column 2, row 2.
  if (square >= 0) grid_.at(square % kPuzzleColumns, square / kPuzzleColumns)->setHidden(true);
}

MenuLayer* LevelTwisted::getOpenPopup() const { return openPopupOf(this); }

void LevelTwisted::onReload() {
  // The HUD may rebuild itself after this listener has run (listeners run in no set order), so the next
  // frame shows the state again too.
  showHudState();
  hudStale_ = true;
}

void LevelTwisted::showHudState() {
  // The level number follows the first five characters: "level12" shows "12", and a name of five
  // characters or fewer shows nothing.
  const std::string number = levelName_.size() > kLevelNumberOffset ? levelName_.substr(kLevelNumberOffset) : "";
  setNodeText(hudNode(hud_, "level"),
              testCopy_ ? getIniValue("localization", "test_play", 0, "///") : number.c_str());
  if (editing_) {
    showEditorButtons();
    return;
  }
  // tickClock with dt 0 gives only the seconds to show; timeLeft_ is left as it is.
  setNumberText(hudNode(hud_, "time"), "%d", tickClock(timeLeft_, 0).shownSeconds);
  char moves[32];
  std::snprintf(moves, sizeof moves, "%d/%d", movesUsed_, level_.maxMoves);
  setNodeText(hudNode(hud_, "moves"), moves);
}

void LevelTwisted::update(float dt) {
  if (hudStale_) {
    hudStale_ = false;
    showHudState();
  }
  // Only this layer's own popups stop the clock: menu layers elsewhere (the editor's under a test play) do not.
  // With the clock stopped nothing here changes until the player does something.
  if (editing_ || getOpenPopup()) {
    getScheduler()->setUpdateRest(this, CCScheduler::kRestUntilWoken);
    return;
  }
  // The flag is cleared before the popup opens, so a missing popup section is not retried every
  // frame.
  if (levelInfoPending_) {
    levelInfoPending_ = false;
    if (MenuLayer* info = openPopup("popup_level_info", kPopupZ)) {
      char text[20];
      std::snprintf(text, sizeof text, "%ds", level_.maxTime);
      setNodeText(info->findNodeById("time"), text);
      setNumberText(info->findNodeById("moves"), "%d", level_.maxMoves);
      setNumberText(info->findNodeById("glue"), "%d", level_.glue);
      setNumberText(info->findNodeById("connect"), "%d", level_.connect);
    }
  }
  // Once won or lost the clock stops, but the hudStale_ refresh and popup checks above still run.
  if (won_ || lost_) return;
  const ClockTick tick = tickClock(timeLeft_, dt);
  timeLeft_ = tick.timeLeft;
  setNumberText(hudNode(hud_, "time"), "%d", tick.shownSeconds);
  // Expiry loses once: lost_ then stops the ticks above.
  if (tick.expired) loseLevel();
}

// ---- Touches ----

CCPoint LevelTwisted::squaresOf(CCTouch* touch) {
  // The result is in squares with a fraction: x = 1.5 means column 1, halfway across.
  const CCPoint p = convertTouchToNodeSpace(touch);
  return CCPoint(p.x / kPuzzleSquare, p.y / kPuzzleSquare);
}

bool LevelTwisted::ccTouchBegan(CCTouch* touch, CCEvent* event) {
  // A second finger is claimed while one is held, but ccTouchMoved ignores it because its id
  // differs.
  if (touchId_ >= 0) return true;
  const CCPoint p = squaresOf(touch);
  // A touch outside the grid is not claimed.
  if (p.x < 0 || p.x >= kPuzzleColumns || p.y < 0 || p.y >= kPuzzleRows) return false;
  heldColumn_ = static_cast<int>(p.x);
  heldRow_ = static_cast<int>(p.y);

  if (editing_) {
    touchId_ = touch->getID();
    // The wall paint mode is fixed at the touch's start so the whole drag paints one way, and the
    // immediate ccTouchMoved edits the touched square too.
    wallPaint_ = wallPaintAtTouchStart(level_, heldColumn_, heldRow_);
    ccTouchMoved(touch, event);
    return true;
  }

  Stone* stone = grid_.at(heldColumn_, heldRow_);
  // Only a movable stone is picked up; otherwise touchId_ stays -1 and the drag is ignored.
  if (stone && stone->canMove()) {
    heldStone_ = stone;
    stone->setOpacity(255);
    stone->setScale(1.0f);
    stone->runAction(CCScaleTo::create(kPickUpTime, kHeldScale));
    // Z 2 draws the held stone above the other stones (0) and the wall markers (1).
    reorderChild(stone, 2);
    // Picking up a hidden stone shows it, and another one is hidden in its place so the number
    // shown stays the same.
    if (stone->isHidden()) {
      stone->setHidden(false);
      hideRandomStone();
    }
    touchId_ = touch->getID();
  }
  return true;
}

void LevelTwisted::ccTouchMoved(CCTouch* touch, CCEvent*) {
  if (touch->getID() != touchId_) return;
  if (editing_)
    editTouchMoved(touch);
  else
    playTouchMoved(touch);
}

void LevelTwisted::playTouchMoved(CCTouch* touch) {
  Stone* stone = heldStone_;
  if (!stone) return;
  const CCPoint p = squaresOf(touch);
  // dragTarget gives the drawing position and, with step, a neighbouring square along an axis the
  // stone may move on.
  DragTarget target =
      dragTarget(p.x, p.y, heldColumn_, heldRow_, stone->canMoveHorizontally(), stone->canMoveVertically());
  if (target.step) {
    // An empty square takes the stone; an occupied one only tilts it towards that square, drawn at
    // kLeaningOpacity.
    if (!grid_.at(target.column, target.row)) {
      stepHeldStone(target.column, target.row, touch);
    } else {
      target = leanTowards(target, heldColumn_, heldRow_);
      stone->setOpacity(kLeaningOpacity);
    }
  } else {
    stone->setOpacity(255);
  }
  // heldStone_ is checked again because stepHeldStone can let go of the stone.
  if (heldStone_) heldStone_->setPosition(CCPoint(kPuzzleSquare * target.x, kPuzzleSquare * target.y));
}

void LevelTwisted::stepHeldStone(int column, int row, CCTouch* touch) {
  Stone* stone = heldStone_;
  // grid_ is updated before resolving, so the rules see the stone at its new square.
  grid_.at(heldColumn_, heldRow_) = nullptr;
  heldColumn_ = column;
  heldRow_ = row;
  grid_.at(column, row) = stone;
  stone->setOpacity(255);
  // The limit counts down to 0, and in play setMoveLimit then takes away both directions.
  if (stone->getMoveLimit() > 0) stone->setMoveLimit(stone->getMoveLimit() - 1);
  ++movesUsed_;
  showHudState();

  // Clearing comes first; only a step that clears nothing tries glueing.
  const int n = resolveGroup(column, row);
  if (n == 0) glueGroup(column, row);
  // If the stone in the hand is no longer in its square, the hand is emptied.
  if (heldStone_ && grid_.at(heldColumn_, heldRow_) != heldStone_) {
    heldStone_ = nullptr;
    touchId_ = -1;
  }
  // The stone leaves the hand after a step that cleared stones or when it can move no further, but
  // not after a win or loss.
  const bool release = heldStone_ && !won_ && !lost_ && (n > 0 || !heldStone_->canMove());
  if (release) {
    // A non-null event tells ccTouchCancelled that no finger was lifted, so the end tests do not
    // run here.
    CCEvent* event = new CCEvent();
    event->autorelease();
    ccTouchCancelled(touch, event);
  }
}

void LevelTwisted::editTouchMoved(CCTouch* touch) {
  const CCPoint p = squaresOf(touch);
  int column = 0, row = 0;
  editorSquare(p.x, p.y, column, row);
  bool changed = false;
  switch (editorPage_) {
    case 0:
      // With a tile selected the drag paints that kind; with no selection (negative) it moves the
      // stone from the held square, which then follows it.
      if (tileSelection_ >= 0) {
        changed = paintKind(level_, column, row, tileSelection_);
      } else if (moveEditorStone(level_, heldColumn_, heldRow_, column, row)) {
        changed = true;
        heldColumn_ = column;
        heldRow_ = row;
      }
      break;
    case 1: changed = applyBlockTool(level_.cells[column][row], blockSelection_); break;
    case 2: changed = paintConnections(level_, column, row, connectionSelection_); break;
    case 3:
      // The held square follows the last painted wall square.
      if (paintWall(level_, column, row, wallPaint_)) {
        changed = true;
        heldColumn_ = column;
        heldRow_ = row;
      }
      break;
    default: break;
  }
  // Any edit rebuilds every sprite from level_.
  if (changed) buildBoard();
}

void LevelTwisted::ccTouchEnded(CCTouch* touch, CCEvent* event) { ccTouchCancelled(touch, event); }

bool LevelTwisted::endTouchTests() {
  // endAtTouchEnd judges from the won and lost flags, whether stones are left and the moves used
  // against level_.maxMoves.
  switch (endAtTouchEnd(won_, lost_, hasStonesLeft(), movesUsed_, level_.maxMoves)) {
    case PuzzleEnd::Won:
      openPopup("popup_level_won", kPopupZ);
      won_ = true;
      return true;
    case PuzzleEnd::Lost:
      loseLevel();
      return true;
    case PuzzleEnd::None: break;
  }
  return false;
}

void LevelTwisted::ccTouchCancelled(CCTouch* touch, CCEvent* event) {
  // Only a lifted finger (the framework sends no event object) ends a move for the tests.
  if (!event && !editing_) endTouchTests();
  // The end tests above run for any lifted finger, but only the holding finger, or any touch while
  // none holds, releases the stone.
  if (touchId_ >= 0 && touch && touch->getID() != touchId_) return;
  releaseHeldStone();
}

void LevelTwisted::releaseHeldStone() {
  // The stone goes back to z 0, its pickup action stops, and it snaps to the centre of its current
  // square at normal size and opacity.
  if (Stone* stone = heldStone_) {
    reorderChild(stone, 0);
    stone->stopAllActions();
    stone->setScale(1.0f);
    stone->setOpacity(255);
    placeStone(heldColumn_, heldRow_);
    heldStone_ = nullptr;
  }
  touchId_ = -1;
}

void LevelTwisted::loseLevel() {
  // lost_ is set even when the popup section is missing, so play still stops.
  openPopup("popup_level_lost", kPopupZ);
  lost_ = true;
  // Whatever lost the level, the stone in the hand goes back to its square and the rest of the drag is ignored.
  releaseHeldStone();
}

// ---- Popups and clicks ----

MenuLayer* LevelTwisted::openPopup(const char* section, int z) {
  // A popup that game.ini lacks would be an empty layer nobody can close, freezing the level.
  if (!getIniStore().sections.count(section)) return nullptr;
  MenuLayer* popup = MenuLayer::create(section, this);
  if (!popup) return nullptr;
  addChild(popup, z);
  return popup;
}

void LevelTwisted::removeClickedLayer(MenuLayer* layer) {
  // The HUD itself is never removed, only popups.
  if (layer && layer != hud_) layer->removeFromParentAndCleanup(true);
}

// The test plays a copy of the current level_ under a fresh "menu_game" HUD, so unsaved edits are
// included. Pushing from the editor lets popScene return to it, and replacing on retry keeps the
// scene stack the same depth.
void LevelTwisted::runTestPlay(bool replace) {
  ScaledScene* scene = ScaledScene::create();
  MenuLayer* hud = MenuLayer::create("menu_game", nullptr);
  if (!scene || !hud) return;
  scene->getContent()->addChild(hud);
  LevelTwisted* copy = createCopy(level_, hud);
  if (!copy) return;
  scene->getContent()->addChild(copy);
  if (replace)
    CCDirector::sharedDirector()->replaceScene(scene);
  else
    CCDirector::sharedDirector()->pushScene(scene);
}

void LevelTwisted::replaceWithGame(const std::string& name) {
  // A level that cannot be set up leaves the running scene as it is.
  if (CCScene* scene = GameScene::create(name.c_str())) CCDirector::sharedDirector()->replaceScene(scene);
}

void LevelTwisted::onClick(MenuLayer* layer, CCObject*, const char* function) {
  if (!function) return;
  CCDirector* director = CCDirector::sharedDirector();

  // game_over leaves the editor for the level chooser, pops a test play back to the editor, or
  // goes to the main menu.
  if (std::strcmp(function, "game_over") == 0) {
    if (editing_) {
      leaveEditor(false);
    } else if (testCopy_) {
      removeClickedLayer(layer);
      director->popScene();
    } else if (MenuScene* menu = MenuScene::create("menu_main")) {
      director->replaceScene(createTransition("menu_main", menu));
    }
    return;
  }
  if (std::strcmp(function, "ask_main") == 0) {
    openPopup("popup_exit_to_main", kPopupZ);
    return;
  }
  // A test play retries with a new copy of the same level data; a normal game starts its named
  // level again.
  if (std::strcmp(function, "game_retry") == 0) {
    if (testCopy_) {
      removeClickedLayer(layer);
      runTestPlay(true);
    } else {
      replaceWithGame(levelName_);
    }
    return;
  }
  if (std::strcmp(function, "next_level") == 0) {
    if (testCopy_) {
      removeClickedLayer(layer);
      director->popScene();
    } else if (CCScene* next = GameScene::create(nextLevelName(levelName_).c_str())) {
      director->replaceScene(next);
    } else if (CCScene* chooser = ChooseLevelScene::create()) {
      // After the last level there is none to start: the player picks one.
      director->replaceScene(chooser);
    }
    return;
  }
  if (std::strcmp(function, "editor_file") == 0) {
    openPopup("popup_editor_file", kPopupZ);
    return;
  }
  if (std::strcmp(function, "game_test") == 0) {
    removeClickedLayer(layer);
    runTestPlay(false);
    return;
  }
  // Every function below is handled only in the editor.
  if (!editing_) return;

  if (std::strcmp(function, "save_level") == 0) {
    // The file popup gives way to the answer, so the player sees whether the level reached the disk.
    const bool saved = saveEdits();
    removeClickedLayer(layer);
    openPopup(saved ? "popup_level_saved" : "popup_level_not_saved", kPopupZ);
  } else if (std::strcmp(function, "save_and_leave") == 0) {
    if (saveEdits()) {
      finishLeaving();
    } else {
      // The work is not on the disk: the editor stays, and says so.
      removeClickedLayer(layer);
      openPopup("popup_level_not_saved", kPopupZ);
    }
  } else if (std::strcmp(function, "leave_unsaved") == 0) {
    finishLeaving();
  } else if (std::strncmp(function, "tile", 4) == 0) {
    selectTile(std::atoi(function + 4));
  } else if (std::strncmp(function, "block", 5) == 0) {
    selectBlock(std::atoi(function + 5));
  } else if (std::strncmp(function, "conn", 4) == 0) {
    selectConnection(std::atoi(function + 4));
  } else if (std::strcmp(function, "edit_tile") == 0) {
    setEditorPage(0);
  } else if (std::strcmp(function, "edit_moves") == 0) {
    setEditorPage(1);
  } else if (std::strcmp(function, "edit_conn") == 0) {
    setEditorPage(2);
  } else if (std::strcmp(function, "edit_pattern") == 0) {
    setEditorPage(3);
  } else if (std::strcmp(function, "edit_options") == 0) {
    if (MenuLayer* options = openPopup("popup_edit_options", kPopupZ)) {
      setNumberText(options->findNodeById("time"), "%d", level_.maxTime);
      setNumberText(options->findNodeById("moves"), "%d", level_.maxMoves);
      setNumberText(options->findNodeById("glue"), "%d", level_.glue);
      setNumberText(options->findNodeById("connect"), "%d", level_.connect);
      setNumberText(options->findNodeById("visible"), "%d", level_.numVisible);
      // Each field then accepts only digits.
      for (const char* id : {"time", "moves", "glue", "connect", "visible"})
        if (auto* field = dynamic_cast<CCTextFieldTTF*>(options->findNodeById(id))) acceptDigitsOnly(field);
      updateColourButtons(options);
    }
  } else if (std::strcmp(function, "save_options") == 0) {
    if (!layer) return;
    // The values come from the clicked popup's fields, and boundLevelNumbers keeps them in range.
    level_.maxTime = optionNumber(nodeText(layer->findNodeById("time")));
    level_.maxMoves = optionNumber(nodeText(layer->findNodeById("moves")));
    level_.glue = optionNumber(nodeText(layer->findNodeById("glue")));
    level_.connect = optionNumber(nodeText(layer->findNodeById("connect")));
    level_.numVisible = optionNumber(nodeText(layer->findNodeById("visible")));
    boundLevelNumbers(level_);
    removeClickedLayer(layer);
  } else if (std::strncmp(function, "ch_", 3) == 0) {
    // The text after "ch_" names the colour entry; the buttons are redrawn only when it stepped.
    if (stepColourEntry(level_, function + 3)) updateColourButtons(layer);
  }
}

// ---- Leaving the editor ----

bool LevelTwisted::hasUnsavedChanges() const {
  // The current level text is compared with the text last saved, so an edit undone by hand counts
  // as no change.
  return editing_ && formatLevelFile(level_, levelName_) != savedText_;
}

bool LevelTwisted::saveEdits() {
  // On failure savedText_ stays as it was, so the level still counts as unsaved.
  if (!saveLevel(level_, levelName_.c_str())) {
    std::fprintf(stderr, "level %s could not be saved\n", levelName_.c_str());
    return false;
  }
  savedText_ = formatLevelFile(level_, levelName_);
  return true;
}

void LevelTwisted::leaveEditor(bool quit) {
  // Kept for finishLeaving, which may run later from the leave question's answer.
  leaveQuits_ = quit;
  if (hasUnsavedChanges())
    askBeforeLeaving();
  else
    finishLeaving();
}

MenuLayer* LevelTwisted::openLeaveQuestion() const {
  MenuLayer* open = getOpenPopup();
  return open && open->getSection() == kLeavePopup ? open : nullptr;
}

void LevelTwisted::askBeforeLeaving() {
  // A question already open is not asked twice.
  if (openLeaveQuestion()) return;
  // Any other popup of the editor gives way: the question is answered first, and alone.
  while (MenuLayer* open = getOpenPopup()) open->removeFromParentAndCleanup(true);
  // Without the question in game.ini the editor leaves as it did before it asked.
  if (!openPopup(kLeavePopup, kPopupZ)) finishLeaving();
}

void LevelTwisted::finishLeaving() {
  CCDirector* director = CCDirector::sharedDirector();
  // The close guard is cleared before leaving so it does not hold the quit; if the chooser cannot
  // be created, the editor stays and keeps its guard.
  if (leaveQuits_) {
    clearWindowCloseGuard(this);
    director->end();
  } else if (CCScene* chooser = ChooseLevelScene::create()) {
    clearWindowCloseGuard(this);
    director->replaceScene(chooser);
  }
}

// Returns whether the close is held back; with no unsaved changes the window closes.
bool LevelTwisted::holdWindowClose() {
  if (!hasUnsavedChanges()) return false;
  // The question is asked in the editor, where the player sees it: a test play over it, running or pushed in
  // this very frame, gives way first. A second close finds the editor on top and the question already there.
  CCNode* scene = this;
  while (scene->getParent()) scene = scene->getParent();
  CCDirector* director = CCDirector::sharedDirector();
  // A test play on top is popped so the editor's scene shows the question.
  if (director->getSceneOnTop() != scene) director->popScene();
  leaveEditor(true);
  return true;
}

// ---- Editor ----

void LevelTwisted::setSelectionButtons(const char* format, int count, int selected, float scale, float pulseScale) {
  // Each button stops its actions and returns to scale; only the selected one pulses between
  // pulseScale and scale. Buttons missing from the HUD are skipped.
  for (int i = 0; i < count; ++i) {
    char id[16];
    std::snprintf(id, sizeof id, format, i);
    CCNode* button = hudNode(hud_, id);
    if (!button) continue;
    button->stopAllActions();
    button->setScale(scale);
    if (i == selected) button->runAction(pulse(pulseScale, scale));
  }
}

void LevelTwisted::setEditorPage(int page) {
  // The same page or one out of range is ignored.
  if (page == editorPage_ || page < 0 || page >= kEditorPages) return;
  editorPage_ = page;
  showEditorButtons();
}

void LevelTwisted::showEditorButtons() {
  auto showRow = [this](const char* format, int count, bool shown) {
    for (int i = 0; i < count; ++i) {
      char id[16];
      std::snprintf(id, sizeof id, format, i);
      if (CCNode* button = hudNode(hud_, id)) {
        button->stopAllActions();
        // Rows off their page shrink to scale 0, and their pulses stop so none brings them back.
        button->setScale(shown ? kTileScale : 0.0f);
      }
    }
  };
  showRow("tile%d", kStoneKinds, editorPage_ == 0);
  showRow("block%d", kBlockTools, editorPage_ == 1);
  showRow("conn%d", kStoneKinds, editorPage_ == 2);
  if (CCNode* help = hudNode(hud_, "walls_help")) help->setVisible(editorPage_ == 3);
  // The page's current selection pulses.
  if (editorPage_ == 0)
    setSelectionButtons("tile%d", kStoneKinds, tileSelection_, kTileScale, kTilePulseScale);
  else if (editorPage_ == 1)
    setSelectionButtons("block%d", kBlockTools, blockSelection_, kBlockScale, kBlockPulseScale);
  else if (editorPage_ == 2)
    setSelectionButtons("conn%d", kStoneKinds, connectionSelection_, kTileScale, kTilePulseScale);
}

void LevelTwisted::selectTile(int n) {
  // tileSelectionAfterClick decides the new selection from the old one and the clicked button.
  tileSelection_ = tileSelectionAfterClick(tileSelection_, n);
  setSelectionButtons("tile%d", kStoneKinds, tileSelection_, kTileScale, kTilePulseScale);
}

void LevelTwisted::selectBlock(int n) {
  if (n == blockSelection_ || n < 0 || n >= kBlockTools) return;
  blockSelection_ = n;
  setSelectionButtons("block%d", kBlockTools, n, kBlockScale, kBlockPulseScale);
}

void LevelTwisted::selectConnection(int n) {
  if (n == connectionSelection_ || n < 0 || n >= kStoneKinds) return;
  connectionSelection_ = n;
  setSelectionButtons("conn%d", kStoneKinds, n, kTileScale, kTilePulseScale);
}

void LevelTwisted::updateColourButtons(MenuLayer* layer) {
  if (!layer) return;
  // Each changing kind k has a black and a white button, "ch_k_b" and "ch_k_w", showing the kind
  // stored in level_.black[k - 1] or level_.white[k - 1].
  for (int k = 1; k <= kChangingKinds; ++k) {
    for (const bool white : {false, true}) {
      char id[16];
      std::snprintf(id, sizeof id, white ? "ch_%d_w" : "ch_%d_b", k);
      auto* sprite = dynamic_cast<CCSprite*>(layer->findNodeById(id));
      if (!sprite) continue;
      const int kind = white ? level_.white[k - 1] : level_.black[k - 1];
      const char* image = getIniValue("misc", "edit_change_tile_image", kind, "");
      // The image comes from the "edit_change_tile_image" entry indexed by that kind; an empty
      // entry leaves the sprite without texture.
      sprite->setTexture(*image ? CCTextureCache::sharedTextureCache()->addImage(image) : nullptr);
    }
  }
}
