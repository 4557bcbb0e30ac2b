#pragma once
// The level editor's edits of a level record, as plain functions; LevelTwisted rebuilds the board after each.

#include "game/puzzle_level.h"

inline constexpr int kEditorPages = 4;   // tiles, movement, connections, walls
inline constexpr int kBlockTools = 7;

// The square a point (in squares) works on: clamped to the board, so a drag past an edge keeps to the last
// column or row.
void editorSquare(float x, float y, int& column, int& row);

// Paints a kind (0-15) or a connection mask (0-15) on a cell. True when the cell changed.
bool paintKind(LevelData& level, int column, int row, int kind);
bool paintConnections(LevelData& level, int column, int row, int mask);

// Movement tool 0-6 on a cell: 0 none, 1 vertical only, 2 horizontal only, 3 both; 4 one move fewer (0 becomes
// unlimited), 5 unlimited, 6 one move more (unlimited becomes 0, at most 99). True when the cell changed.
bool applyBlockTool(LevelCell& cell, int tool);

// Moves the stone of (fromColumn, fromRow) onto the empty square (toColumn, toRow); the wall marks stay with the
// squares. False (nothing changed) when the source is empty, the target taken, or both are the same.
bool moveEditorStone(LevelData& level, int fromColumn, int fromRow, int toColumn, int toRow);

// The wall mark that a touch starting on (column, row) paints: the opposite of the square's mark. In a level
// without walls it paints marks, and the square's (default) mark is cleared.
bool wallPaintAtTouchStart(LevelData& level, int column, int row);

// Sets the square's wall mark. The first mark in a level without walls first clears every default mark; the
// level uses walls exactly while some square is marked. True when the mark changed.
bool paintWall(LevelData& level, int column, int row, bool mark);

// The tile selection after a click on tile n: a second click on the selected tile deselects it (-1); n = -1
// selects none. Any other n outside 0-15 leaves the selection as it is.
int tileSelectionAfterClick(int selection, int n);

// A colour-table step from the rest of a "ch_" function: a digit n (1-6), '_', 'b' or 'w', and a decimal d
// (empty reads as 0). The entry of kind 'A' + n - 1 steps to the next kind for d = 1, to the previous for d = 0,
// wrapping within 0-15. False (nothing changed) when the text does not have that form.
bool stepColourEntry(LevelData& level, const char* rest);

// A number typed into the options popup, read as atoi does, saturated to the int range.
int optionNumber(const char* text);
