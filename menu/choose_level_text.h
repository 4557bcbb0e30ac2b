#pragma once
// The level chooser's typed level number and its "level" file in the data folder.

#include <string>

inline constexpr size_t kMaxLevelDigits = 3;

// True for one to three ASCII digits: the only texts the chooser keeps and builds level names from.
bool isLevelText(const std::string& text);

// The level text stored in the "level" file: its first line (without the line feed, at most 99 characters),
// when that is a level text; otherwise empty.
std::string readLevelText();

// Writes the level text to the "level" file (no line feed); false when it could not be written.
bool storeLevelText(const std::string& text);

// A "num_" function's effect: appends its one digit while the text has fewer than three. False when the
// function is no single-digit "num_" or the text is full.
bool appendLevelDigit(std::string& text, const char* function);

// What the chooser's label shows: the text, or "<?>" for none.
std::string levelLabelText(const std::string& text);
