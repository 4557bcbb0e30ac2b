/*
 * Converts between LevelData and the ini text of a level file. Saving formats only the keys and
 * row groups that differ from their defaults, then writes the text to the data folder. Loading
 * parses the file into the shared ini store. readLevelSection then reads each key with its
 * default, decodes the board row by row and clamps the numbers.
 */
#include "game/level_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/data_folder.h"
#include "app/ini_store.h"

namespace {

// Row values used for absent keys: no stones, no connections (a '.' reads as mask 0), free
// movement and every cell walled.
const char kEmptyRow[] = ". . . . . . . .";
const char kFreeRow[] = "+ + + + + + + +";
// Limit cells take two characters each, hence sixteen dots.
const char kUnlimitedRow[] = "................";
const char kWallRow[] = "# # # # # # # #";

// Row index k of the file holds board row 8 - k.
int fileIndexOfRow(int row) { return kPuzzleRows - 1 - row; }

char charAt(const std::string& value, size_t position, char fallback) {
  return position < value.size() ? value[position] : fallback;
}

int kindOfChar(char c) {
  // '0' to '7' are plain kinds, '#' is fixed and 'A' to 'F' are the changing kinds; anything else,
  // '.' included, is empty.
  if (c >= '0' && c <= '7') return c - '0';
  if (c == '#') return kKindFixed;
  if (c >= 'A' && c <= 'F') return kKindFirstChanging + (c - 'A');
  return kKindEmpty;
}

// A hex digit in either case; '.' and any other character mean no connections.
int maskOfChar(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return 10 + (c - 'a');
  if (c >= 'A' && c <= 'F') return 10 + (c - 'A');
  return 0;
}

int limitOfChars(const std::string& value, size_t position) {
  // Two characters per cell, read by atoi: in "..0512" column 1 is 5 and column 2 is 12, while a
  // pair atoi cannot read gives 0.
  if (position >= value.size() || value[position] == '.') return kUnlimitedMoves;
  const std::string digits = value.substr(position, 2);
  // "-9" to "-2" are no limit the editor gives; like "-1" they mean unlimited.
  return std::max(kUnlimitedMoves, std::atoi(digits.c_str()));
}

// Changing stones turn into these kinds: anything outside the alphabet reads as the absent default.
int32_t colourKind(int value) { return value >= 0 && value < kStoneKinds ? value : 0; }

char moveChar(const LevelCell& cell) {
  // The inverse of the move symbols that decodeLevelRow reads.
  if (cell.canMoveH && cell.canMoveV) return '+';
  if (cell.canMoveH) return '-';
  if (cell.canMoveV) return '|';
  return '.';
}

void appendFormat(std::string& out, const char* format, int a, int b = 0) {
  char buffer[64];
  const int length = std::snprintf(buffer, sizeof buffer, format, a, b);
  // snprintf reports the untruncated length, so at most 63 bytes are appended.
  if (length > 0) out.append(buffer, static_cast<size_t>(length) < sizeof buffer ? length : sizeof buffer - 1);
}

std::string stringValue(const char* section, const char* key, int index, const char* def) {
  const char* value = getIniValue(section, key, index, def);
  return value ? value : "";
}

}  // namespace

bool isLevelFileName(const std::string& name) {
  // Six to eight characters: "level" plus one to three digits, so "level" alone and "level1234"
  // both fail.
  if (name.size() < 6 || name.size() > 8 || name.compare(0, 5, "level") != 0) return false;
  for (size_t i = 5; i < name.size(); ++i)
    if (name[i] < '0' || name[i] > '9') return false;
  return true;
}

std::string formatLevelFile(const LevelData& level, const std::string& name) {
  std::string out = "[" + name + "]\n";
  // Each optional key is written only when it differs from the default readLevelSection would give
  // it; glue defaults to connect, so glue appears only when it is smaller.
  if (level.maxTime < kNoLimitValue) appendFormat(out, "max_time=%d\n", level.maxTime);
  if (level.maxMoves < kNoLimitValue) appendFormat(out, "max_moves=%d\n", level.maxMoves);
  if (level.glue < level.connect) appendFormat(out, "glue=%d\n", level.glue);
  appendFormat(out, "connect=%d\n", level.connect);
  if (level.numVisible < kAllVisible) appendFormat(out, "num_visible=%d\n", level.numVisible);

  // These flags are gathered from stone cells only and decide which optional row groups follow.
  bool anyConnections = false, anyRestricted = false, anyLimit = false, anyChanging = false;
  for (int row = 0; row < kPuzzleRows; ++row) {
    appendFormat(out, "type(%d)=", fileIndexOfRow(row));
    for (int column = 0; column < kPuzzleColumns; ++column) {
      const LevelCell& cell = level.cells[column][row];
      out += ' ';
      // The mask keeps any kind byte inside the 16-symbol alphabet.
      out += kStoneAlphabet[cell.kind & 15];
      if (!isStoneKind(cell.kind)) continue;
      anyConnections = anyConnections || cell.connections != 0;
      anyRestricted = anyRestricted || !cell.canMoveH || !cell.canMoveV;
      anyLimit = anyLimit || cell.moveLimit >= 0;
      anyChanging = anyChanging || cell.kind > kKindFixed;
    }
    out += '\n';
  }

  // Empty and fixed cells are written at their defaults whatever the record holds.
  auto writeRows = [&](const char* key, auto cellText) {
    for (int row = 0; row < kPuzzleRows; ++row) {
      out += key;
      appendFormat(out, "(%d)=", fileIndexOfRow(row));
      for (int column = 0; column < kPuzzleColumns; ++column) out += cellText(level.cells[column][row]);
      out += '\n';
    }
  };
  // writeRows emits all nine rows of a key in the same file order as the type rows.
  if (anyConnections)
    writeRows("conn", [](const LevelCell& cell) -> std::string {
      if (!isStoneKind(cell.kind) || (cell.connections & 15) == 0) return " .";
      return std::string(" ") + "0123456789abcdef"[cell.connections & 15];
    });
  if (anyRestricted)
    writeRows("move", [](const LevelCell& cell) -> std::string {
      return std::string(" ") + (isStoneKind(cell.kind) ? moveChar(cell) : '.');
    });
  if (anyLimit)
    writeRows("limit", [](const LevelCell& cell) -> std::string {
      // Limits print as two characters with no separator, so a limit of 7 prints "07"; non-stones
      // print "..", which reads back as unlimited.
      if (!isStoneKind(cell.kind)) return "..";
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "%02d", static_cast<int>(cell.moveLimit));
      return buffer;
    });
  // Reading sets useWalls from the presence of the wall key, so wall rows are written only while
  // the level uses walls.
  if (level.useWalls)
    writeRows("wall", [](const LevelCell& cell) -> std::string { return cell.wall ? " #" : " ."; });
  if (anyChanging)
    for (int j = 0; j < kChangingKinds; ++j) {
      appendFormat(out, "black(%d)=%d\n", j, colourKind(level.black[j]));
      appendFormat(out, "white(%d)=%d\n", j, colourKind(level.white[j]));
    }
  // A blank line closes the section.
  out += '\n';
  return out;
}

void decodeLevelRow(LevelData& level, int row, const std::string& type, const std::string& conn,
                    const std::string& move, const std::string& limit, const std::string& wall) {
  for (int column = 0; column < kPuzzleColumns; ++column) {
    // Row values hold one symbol per cell at even positions, and limit pairs start at the same
    // positions.
    const size_t at = static_cast<size_t>(2 * column);
    LevelCell& cell = level.cells[column][row];
    cell.kind = static_cast<uint8_t>(kindOfChar(charAt(type, at, '.')));
    cell.connections = static_cast<uint8_t>(maskOfChar(charAt(conn, at, '.')));
    const char direction = charAt(move, at, '+');
    // '|' means vertical only, '-' horizontal only and '.' neither; any other symbol allows both.
    cell.canMoveH = direction != '|' && direction != '.';
    cell.canMoveV = direction != '-' && direction != '.';
    cell.moveLimit = static_cast<int8_t>(limitOfChars(limit, at));
    cell.wall = charAt(wall, at, '.') == '#';
  }
}

void boundLevelNumbers(LevelData& level) {
  level.maxTime = std::clamp(level.maxTime, 0, kNoLimitValue);
  level.maxMoves = std::clamp(level.maxMoves, 0, kNoLimitValue);
  // Connect is clamped first so that glue's upper bound is the final connect: connect 200 with
  // glue 100 becomes 72 and 72.
  level.connect = std::clamp(level.connect, 1, kMaxGroupSize);
  level.glue = std::clamp(level.glue, 1, level.connect);
  level.numVisible = std::clamp(level.numVisible, 0, kAllVisible);
}

LevelData readLevelSection(const char* name) {
  LevelData level;
  level.maxTime = getIniInt(name, "max_time", 0, kNoLimitValue);
  level.maxMoves = getIniInt(name, "max_moves", 0, kNoLimitValue);
  level.connect = getIniInt(name, "connect", 0, kDefaultConnect);
  // Glue defaults to the connect just read, which matches a file that leaves glue out when it
  // equals connect.
  level.glue = getIniInt(name, "glue", 0, level.connect);
  level.numVisible = getIniInt(name, "num_visible", 0, kAllVisible);
  // Only index 0 is tested; formatLevelFile writes all nine wall rows or none.
  level.useWalls = getIniValue(name, "wall", 0, nullptr) != nullptr;
  for (int row = 0; row < kPuzzleRows; ++row) {
    const int k = fileIndexOfRow(row);
    decodeLevelRow(level, row, stringValue(name, "type", k, kEmptyRow), stringValue(name, "conn", k, kEmptyRow),
                   stringValue(name, "move", k, kFreeRow), stringValue(name, "limit", k, kUnlimitedRow),
                   stringValue(name, "wall", k, kWallRow));
  }
  for (int j = 0; j < kChangingKinds; ++j) {
    level.black[j] = colourKind(getIniInt(name, "black", j, 0));
    level.white[j] = colourKind(getIniInt(name, "white", j, 0));
  }
  boundLevelNumbers(level);
  return level;
}

LevelData loadLevelFile(const char* name) {
  std::string bytes;
  if (name && isLevelFileName(name) && readDataFile(name, bytes)) {
    IniStore& store = getIniStore();
    store.sections.erase(name);
    store.beginFile();
    parseIni(bytes.data(), bytes.size(), store);
  }
  // This runs whether or not a file was read, so a shipped game.ini section is read the same way.
  return readLevelSection(name);
}

bool saveLevelFile(const LevelData& level, const char* name) {
  if (!name || !isLevelFileName(name)) return false;
  const std::string text = formatLevelFile(level, name);
  return writeDataFile(name, text.data(), text.size());
}
