// Player files over the size cap: only those read whole count as unreadable and go aside before they are
// written again; those read by their start are used and written over like any other.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/data_folder.h"
#include "app/sound_setting.h"
#include "menu/choose_level_text.h"
#include "menu/highscore_table.h"
#include "tests/foundation/test_support.h"

namespace {

using test_support::readFile;

struct OversizedCase {
  const char* name;
  std::string head;             // what the file starts with; the rest is a sparse hole up to 17 MiB
  std::string (*readBack)();    // what the program takes from the file
  std::string expectedRead;
  bool (*write)();              // the program's next write of that file
  bool keptAside;
};
void PrintTo(const OversizedCase& c, std::ostream* os) { *os << c.name; }

class OversizedPlayerFile : public ::testing::TestWithParam<OversizedCase> {
 protected:
  void SetUp() override { sound_setting_detail::forgetForTests(); }
  void TearDown() override { sound_setting_detail::forgetForTests(); }
  test_support::TempDir root_;
  test_support::ScopedEnv xdg_{"XDG_DATA_HOME", root_.path()};
};

TEST_P(OversizedPlayerFile, IsKeptAsideOnlyWhenItIsReadWhole) {
  const OversizedCase& c = GetParam();
  const std::string path = getDataFolder() + c.name;
  test_support::writeFile(path, c.head);
  std::filesystem::resize_file(path, 17 << 20);
  EXPECT_EQ(c.readBack(), c.expectedRead);
  ASSERT_TRUE(c.write());
  std::error_code error;
  EXPECT_EQ(std::filesystem::file_size(path + ".unreadable", error) == 17u << 20, c.keptAside);
  EXPECT_LT(std::filesystem::file_size(path), 17u << 20) << "not written over";
}

INSTANTIATE_TEST_SUITE_P(
    Files, OversizedPlayerFile,
    ::testing::Values(
        OversizedCase{"audio", std::string(1, '\0'),
                      [] { return std::string(isSoundOn() ? "on" : "off"); }, "off",
                      [] {
                        setSoundOn(true);
                        return readFile(getDataFolder() + "audio") == std::string(1, '\1');
                      },
                      false},
        OversizedCase{"level", "42\n", [] { return readLevelText(); }, "42", [] { return storeLevelText("7"); },
                      false},
        OversizedCase{"h-normal", encodeHighscoreTable({makeHighscoreEntry("Anna", 3, 1500)}),
                      [] { return std::to_string(readHighscoreTable("h-normal").size()) + " entries"; },
                      "0 entries",
                      [] { return writeHighscoreTable("h-normal", {makeHighscoreEntry("Bo", 1, 10)}); }, true}));

}  // namespace
