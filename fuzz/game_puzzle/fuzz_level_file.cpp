// Any level file text: reading it must not crash, its numbers stay within what the editor writes, and what the
// editor would write from the result must read back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/ini_store.h"
#include "framework/platform/CCFileUtils.h"
#include "game/level_file.h"

namespace {

const char kName[] = "level1";

LevelData readText(const char* data, size_t size) {
  IniStore& store = getIniStore();
  store.sections.erase(kName);
  store.beginFile();
  parseIni(data, size, store);
  return readLevelSection(kName);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    cocos2d::CCFileUtils::sharedFileUtils()->setPopupNotify(false);  // no game.ini here
    getIniStore().sections.clear();
    return true;
  }();
  (void)quiet;
  const LevelData level = readText(reinterpret_cast<const char*>(data), size);
  if (level.maxTime < 0 || level.maxTime > kNoLimitValue || level.maxMoves < 0 || level.maxMoves > kNoLimitValue ||
      level.connect < 1 || level.connect > kMaxGroupSize || level.glue < 1 || level.glue > level.connect ||
      level.numVisible < 0 || level.numVisible > kAllVisible)
    std::abort();
  for (const auto& column : level.cells)
    for (const LevelCell& cell : column)
      if (cell.moveLimit < kUnlimitedMoves || cell.moveLimit > kMaxMoveLimit) std::abort();
  const std::string written = formatLevelFile(level, kName);
  for (char c : written)
    if (c != '\n' && (c < ' ' || c > '~')) std::abort();
  const std::string again = formatLevelFile(readText(written.data(), written.size()), kName);
  if (again != written) std::abort();
  getIniStore().sections.clear();
  return 0;
}
