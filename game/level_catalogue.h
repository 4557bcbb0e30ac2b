#pragma once
// Which puzzle levels can be played: the ones shipped in game.ini and the ones saved in the data folder.

#include <string>

// True when the level has a section in the ini store (shipped, or read from its file earlier) or a level file
// in the data folder. Any other name would start an empty board without limits.
bool levelExists(const std::string& name);
