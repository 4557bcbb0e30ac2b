#pragma once
// The puzzle levels' game layer: a board of 8 x 9 squares with stones that the player slides one square at a time;
// stones of a kind linked through their marks form groups that are glued or resolved. Created with editing set it
// is the level editor, which edits the level record square by square and saves it as a level file; leaving it
// (or closing the window) with changes not yet saved asks first whether to save them.

#include <string>

#include "app/menu_function.h"
#include "app/reload_registry.h"
#include "app/window_close_guard.h"
#include "framework/nodes/CCLayer.h"
#include "framework/sprites/CCSprite.h"
#include "game/Random.h"
#include "game/puzzle_board.h"
#include "game/puzzle_level.h"

class MenuLayer;

class LevelTwisted : public cocos2d::CCLayer, public IClickCallback, public IOnReload, public IWindowCloseGuard {
 public:
  // A stone sprite; its overlay, connection mark and move-limit label are children found by tag.
  class Stone : public cocos2d::CCSprite {
   public:
    static constexpr int kOverlayTag = 100;
    static constexpr int kConnectionTag = 101;
    static constexpr int kLimitTag = 102;

    static Stone* create(int kind, bool inEditor);
    ~Stone() override;

    int getKind() const { return kind_; }
    int getConnections() const { return connections_; }
    int getMoveLimit() const { return moveLimit_; }
    bool isHidden() const { return hidden_; }
    bool isLocked() const { return locked_; }
    bool isInEditor() const { return inEditor_; }
    bool canMoveHorizontally() const { return canMoveH_; }
    bool canMoveVertically() const { return canMoveV_; }
    bool connectsTo(int bit) const { return ::connectsTo(connections_, bit); }
    // Direction flags are not consulted: a stone that can move neither way is still picked up.
    bool canMove() const { return kind_ != kKindFixed && moveLimit_ != 0 && !locked_; }

    void setKind(int kind);
    void setHidden(bool hidden);
    void setLocked(bool locked);
    void setConnections(int connections);
    void setMoveDirections(bool horizontal, bool vertical);
    // In play a stone whose limit reaches 0 loses both directions.
    void setMoveLimit(int moveLimit);

   private:
    explicit Stone(bool inEditor) : inEditor_(inEditor) {}
    void rebuild();

    int kind_ = kKindEmpty;
    bool inEditor_;
    int moveLimit_ = kUnlimitedMoves;
    bool canMoveH_ = true;
    bool canMoveV_ = true;
    int connections_ = 0;
    bool hidden_ = false;
    bool locked_ = false;
  };

  static constexpr int kWallMarkerTag = 103;
  static constexpr int kPopupZ = 10;

  // name: "level" and the level number (its file and section); hud: the game's heads-up display (not owned),
  // whose buttons this layer answers; editing: the layer is the level editor.
  static LevelTwisted* create(const char* name, MenuLayer* hud, bool editing);
  LevelTwisted(const char* name, MenuLayer* hud, bool editing);
  // A test play of a record from the editor: nothing is loaded, and its end returns to the editor.
  static LevelTwisted* createCopy(const LevelData& level, MenuLayer* hud);

  // The level file of that name in the data folder (false when the name is no level name or writing failed).
  static bool saveLevel(const LevelData& level, const char* name);
  void loadLevel(const char* name);

  ~LevelTwisted() override;
  bool init() override;
  void update(float dt) override;

  bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
  void ccTouchMoved(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
  void ccTouchEnded(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
  void ccTouchCancelled(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;

  void onClick(MenuLayer* layer, cocos2d::CCObject* sender, const char* function) override;
  // A reload rebuilds the HUD from game.ini: its labels and the editor's buttons are shown as they stand again.
  void onReload() override;
  // The editor with unsaved changes asks before the game ends (over a test play, it returns to the editor
  // first); otherwise, and in play, the window closes at once.
  bool holdWindowClose() override;

  // Board.
  void buildBoard();
  void placeStone(int column, int row);
  int groupSizeAt(int column, int row);
  bool hasStonesLeft() const;

  // Play rules.
  void glueGroup(int column, int row);
  int resolveGroup(int column, int row);
  void updateVisibleStones();
  void hideRandomStone();

  // Editor.
  void setEditorPage(int page);
  void selectTile(int n);
  void selectBlock(int n);
  void selectConnection(int n);
  void updateColourButtons(MenuLayer* layer);
  // Whether saving now would write other text than saving would have written when the editor opened the level,
  // or wrote when it last saved it (a change undone by hand is none).
  bool hasUnsavedChanges() const;

  // For the owner and tests.
  const LevelData& getLevel() const { return level_; }
  Stone* stoneAt(int column, int row) const { return isOnBoard(column, row) ? grid_.at(column, row) : nullptr; }
  Stone* getHeldStone() const { return heldStone_; }
  const std::string& getLevelName() const { return levelName_; }
  int getMovesUsed() const { return movesUsed_; }
  float getTimeLeft() const { return timeLeft_; }
  bool isWon() const { return won_; }
  bool isLost() const { return lost_; }
  bool isEditing() const { return editing_; }
  bool isTestCopy() const { return testCopy_; }
  int getEditorPage() const { return editorPage_; }
  int getTileSelection() const { return tileSelection_; }
  int getBlockSelection() const { return blockSelection_; }
  // The popup this layer has open (the newest), or null.
  MenuLayer* getOpenPopup() const;

 private:
  void playTouchMoved(cocos2d::CCTouch* touch);
  void editTouchMoved(cocos2d::CCTouch* touch);
  void stepHeldStone(int column, int row, cocos2d::CCTouch* touch);
  bool endTouchTests();
  void loseLevel();
  void releaseHeldStone();
  void showHudState();
  void showEditorButtons();
  MenuLayer* openPopup(const char* section, int z);
  void removeClickedLayer(MenuLayer* layer);
  void runTestPlay(bool replace);
  void replaceWithGame(const std::string& name);
  // The editor's ways out: back to the level chooser, or (when the window was closed) the end of the game.
  // With unsaved changes the first asks whether to save them.
  void leaveEditor(bool quit);
  void askBeforeLeaving();
  void finishLeaving();
  MenuLayer* openLeaveQuestion() const;
  bool saveEdits();
  PuzzleBoard boardView() const;
  cocos2d::CCPoint squaresOf(cocos2d::CCTouch* touch);
  void setSelectionButtons(const char* format, int count, int selected, float scale, float pulseScale);

  std::string levelName_;
  MenuLayer* hud_;
  Stone* heldStone_ = nullptr;
  int touchId_ = -1;
  int heldColumn_ = 0;
  int heldRow_ = 0;
  Random random_;
  board::Grid<Stone*, kPuzzleColumns, kPuzzleRows> grid_;
  ConnectionSearch search_;
  LevelData level_;
  float timeLeft_ = 0;
  bool won_ = false;
  bool lost_ = false;
  bool levelInfoPending_ = true;
  int movesUsed_ = 0;
  bool editing_;
  bool testCopy_ = false;
  int editorPage_ = 2;
  int tileSelection_ = -1;
  int blockSelection_ = 3;
  int connectionSelection_ = 0;
  bool wallPaint_ = false;
  bool hudStale_ = false;
  std::string savedText_;     // the level file text as last read or written by the editor
  bool leaveQuits_ = false;   // the open leave question came from closing the window
};
