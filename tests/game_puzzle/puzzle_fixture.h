#pragma once
// Shared by the puzzle tests: a private data folder and an empty ini store, and boards drawn as text.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/data_folder.h"
#include "app/ini_store.h"
#include "game/puzzle_board.h"
#include "tests/foundation/test_support.h"

namespace puzzle_test {

// Each test gets its own data folder (XDG_DATA_HOME) and an ini store without game.ini in it.
class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    boxes_ = std::make_unique<test_support::BoxRecorder>();
    env_ = std::make_unique<test_support::ScopedEnv>("XDG_DATA_HOME", root_.path());
    IniStore& store = getIniStore();
    store.sections.clear();
    store.languageSuffix.clear();
    store.beginFile();
  }
  void TearDown() override {
    getIniStore().sections.clear();
    env_.reset();
    boxes_.reset();
  }
  std::string dataPath(const std::string& name) const { return getDataFolder() + name; }
  void addToStore(const std::string& text) {
    getIniStore().beginFile();
    parseIni(text.data(), text.size(), getIniStore());
  }

  test_support::TempDir root_;
  std::unique_ptr<test_support::ScopedEnv> env_;
  std::unique_ptr<test_support::BoxRecorder> boxes_;
};

// A board from rows of eight characters, top row first; the rows given fill the board's bottom rows. Kinds use
// the level file's alphabet, marks are hexadecimal digits ('.' for none).
inline PuzzleBoard boardOf(const std::vector<std::string>& kinds, const std::vector<std::string>& marks = {}) {
  PuzzleBoard board;
  const int count = static_cast<int>(kinds.size());
  for (int i = 0; i < count; ++i) {
    const int row = count - 1 - i;
    for (int column = 0; column < kPuzzleColumns; ++column) {
      const char k = column < static_cast<int>(kinds[i].size()) ? kinds[i][column] : '.';
      const char* at = std::strchr(kStoneAlphabet, k);
      board.at(column, row).kind = at && k ? static_cast<int>(at - kStoneAlphabet) : kKindEmpty;
      const char m = i < static_cast<int>(marks.size()) && column < static_cast<int>(marks[i].size())
                         ? marks[i][column] : '.';
      board.at(column, row).connections = m == '.' ? 0 : std::stoi(std::string(1, m), nullptr, 16);
    }
  }
  return board;
}

}  // namespace puzzle_test
