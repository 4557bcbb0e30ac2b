#pragma once
// Puzzle level files: ini text in the data folder, one section named like the level.

#include <string>

#include "game/puzzle_level.h"

// "level" followed by one to three ASCII digits: the only names that become file names.
bool isLevelFileName(const std::string& name);

// The file text for the level: the keys that differ from their defaults, the nine "type" rows, and the
// "conn", "move", "limit", "wall" rows and colour table only when a stone (or the level) needs them.
std::string formatLevelFile(const LevelData& level, const std::string& name);

// Decodes board row `row` from the five row values (any may be shorter than a full row; missing positions
// read as the cell defaults).
void decodeLevelRow(LevelData& level, int row, const std::string& type, const std::string& conn,
                    const std::string& move, const std::string& limit, const std::string& wall);

// Brings the level's numbers into the ranges a level made in the editor has: time and moves 0-999 (999 = no
// limit), connect 1 up to the board's 72 squares, glue 1 up to connect, visible stones 0-99.
void boundLevelNumbers(LevelData& level);

// The level as the program's ini store holds it under the section `name`, absent keys at their defaults and
// every number within what the editor writes.
LevelData readLevelSection(const char* name);

// Reads the data folder's file of that name into the store (replacing any earlier read of the section, so keys
// the file no longer has do not linger) and returns readLevelSection. Without a file, or for a name that is
// not a level file name, the store is left as it is (a level may come from game.ini).
LevelData loadLevelFile(const char* name);

// Writes the level's file atomically; false when the name is not a level file name or the write failed.
bool saveLevelFile(const LevelData& level, const char* name);
