#pragma once
// The highscore tables as this run shows them. A table whose file could not be written (a full disk) stays in
// memory until the game ends, so the entry that was not stored still shows and the next entry joins it.
#include <string>

#include "menu/highscore_table.h"

// The table kept in memory when its last store failed, else the table file.
HighscoreTable currentHighscoreTable(const std::string& name);

// Writes the table file. False when it could not be written; the table is then kept for currentHighscoreTable
// and goes to the file with the next store that succeeds.
bool storeHighscoreTable(const std::string& name, const HighscoreTable& table);
