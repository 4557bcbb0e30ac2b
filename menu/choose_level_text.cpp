/*
 * Checks, loads, stores and extends the level chooser's typed number, which is kept as up to three
 * digits in the data folder's level file.
 */
#include "menu/choose_level_text.h"

#include <algorithm>
#include <cstring>

#include "app/data_folder.h"

namespace {

const char kLevelFile[] = "level";
constexpr size_t kMaxLineLength = 99;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool isLevelText(const std::string& text) {
  // Empty text is rejected, so a missing or blank file reads back as no level.
  if (text.empty() || text.size() > kMaxLevelDigits) return false;
  for (char c : text)
    if (!isDigit(c)) return false;
  return true;
}

std::string readLevelText() {
  std::string bytes;
  // The first line is all that counts, whatever follows it.
  if (!readDataFileStart(kLevelFile, bytes, kMaxLineLength)) return {};
  // find returns npos when there is no line feed, and min still keeps at most 99 characters.
  std::string line = bytes.substr(0, std::min(bytes.find('\n'), kMaxLineLength));
  // A file written in text mode elsewhere may end its line with CR LF.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return isLevelText(line) ? line : std::string();
}

bool storeLevelText(const std::string& text) {
  return writeDataFile(kLevelFile, text.data(), text.size(), DataFileRead::Start);
}

bool appendLevelDigit(std::string& text, const char* function) {
  if (!function || std::strncmp(function, "num_", 4) != 0) return false;
  const char* digit = function + 4;
  // Only exactly one digit after the prefix counts. "num_7" appends 7, but "num_12" and "num_x"
  // are refused, and so is any digit once three are held.
  if (!isDigit(digit[0]) || digit[1] != '\0' || text.size() >= kMaxLevelDigits) return false;
  text += digit[0];
  return true;
}

std::string levelLabelText(const std::string& text) { return text.empty() ? "<?>" : text; }
