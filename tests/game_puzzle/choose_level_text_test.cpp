// The level chooser's typed number and its "level" file.
#include <gtest/gtest.h>

#include "menu/choose_level_text.h"
#include "puzzle_fixture.h"

namespace {

using test_support::readFile;
using test_support::writeFile;

// dataPath from this fixture names the "level" file that the chooser reads and writes.
class LevelText : public puzzle_test::DataFolderTest {};

// With no file the text is empty, and the label shows a placeholder instead of a number.
TEST_F(LevelText, NoFileShowsTheQuestionMark) {
  EXPECT_EQ(readLevelText(), "");
  EXPECT_EQ(levelLabelText(readLevelText()), "<?>");
}

// Once three digits are held, a further digit is ignored, so 4, 0, 7, 1 gives "407".
TEST_F(LevelText, TypingKeepsThreeDigits) {
  std::string text;
  for (const char* key : {"num_4", "num_0", "num_7", "num_1"}) appendLevelDigit(text, key);
  EXPECT_EQ(text, "407");
  EXPECT_EQ(levelLabelText(text), "407");
}

// Only "num_" followed by exactly one digit appends. Every rejected key, including null, leaves
// the text at "1".
TEST_F(LevelText, OnlySingleDigitKeysAppend) {
  std::string text = "1";
  EXPECT_FALSE(appendLevelDigit(text, "num_12"));
  EXPECT_FALSE(appendLevelDigit(text, "num_"));
  EXPECT_FALSE(appendLevelDigit(text, "num_x"));
  EXPECT_FALSE(appendLevelDigit(text, "go"));
  EXPECT_FALSE(appendLevelDigit(text, nullptr));
  EXPECT_TRUE(appendLevelDigit(text, "num_0"));
  EXPECT_EQ(text, "10");
}

// The file holds the digits with no line ending, and a leading zero survives the round trip.
TEST_F(LevelText, StoredAsTheBareDigitsAndReadBack) {
  ASSERT_TRUE(storeLevelText("07"));
  EXPECT_EQ(readFile(dataPath("level")), std::optional<std::string>("07"));
  EXPECT_EQ(readLevelText(), "07");
}

// Only the first line counts, with its \n or \r\n removed. That line is used when it is one to
// three digits. Anything else gives empty text, including an empty first line, a sign, a space, a
// NUL byte or four digits.
TEST_F(LevelText, FilesFromElsewhereAreUsedOnlyWhenTheyHoldDigits) {
  const std::pair<std::string, std::string> cases[] = {
      {"12\nrest", "12"}, {"12\r\n", "12"}, {"999", "999"}, {"1234", ""}, {"../../etc", ""},
      {"", ""},          {"\n12", ""},     {"1 2", ""},     {"12x", ""},  {"-1", ""},
      {"+12", ""},       {std::string("1\0" "2", 3), ""},
      // Only the first line counts, however long the rest of the file.
      {"12\n" + std::string(5000, 'x'), "12"}, {"7\r\n" + std::string(1 << 20, '\n'), "7"},
  };
  for (const auto& [bytes, expected] : cases) {
    writeFile(dataPath("level"), bytes);
    EXPECT_EQ(readLevelText(), expected) << bytes;
  }
  // One line of 200 digits is too long and is rejected as well.
  writeFile(dataPath("level"), std::string(200, '7'));
  EXPECT_EQ(readLevelText(), "");
}

}  // namespace
