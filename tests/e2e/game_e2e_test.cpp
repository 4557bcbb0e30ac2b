// The real game under the test's X server: menus, transitions, the sound toggle, a highscore entry, reloads,
// the way out and the window size.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "tests/e2e/game_process.h"
#include "tests/net/loopback_server.h"

namespace {

using e2e::GameProcess;
using e2e::Screenshot;
using namespace std::chrono_literals;

using e2e::kEntryDone;
using e2e::kEntryInput;
using e2e::kIntroStart;
using Point = e2e::DesignPoint;

// Buttons of the shipped menus, in design units.
constexpr Point kMainSound{190, 105};
constexpr Point kMainExit{450, 105};
constexpr Point kMainOptions{320, 192};
constexpr Point kOptionsDeveloper{320, 448};
constexpr Point kDeveloperTestTable{320, 646};
constexpr Point kDeveloperTestEntry{320, 580};
constexpr Point kTableBack{320, 100};
// The bottom row of the main menu, where the sound button's label changes.
constexpr e2e::DesignBand kBottomRow{0, 150};

void click(const GameProcess& game, Point p) { game.click(p); }

// From the main menu through Options to the developer tools.
void openDeveloperTools(const GameProcess& game) {
  game.clickToNewScreen(kMainOptions);
  game.clickToNewScreen(kOptionsDeveloper);
}

class Game : public ::testing::Test {
 protected:
  // The intro menu is on the screen. It moves on by itself after 3 s, so callers click at once.
  Screenshot startAtIntro(GameProcess& game) {
    EXPECT_TRUE(game.waitForWindow()) << game.output();
    return game.waitForStillScreen();
  }
  // The main menu, once the intro has moved on to it by itself.
  Screenshot startAtMain(GameProcess& game) {
    EXPECT_TRUE(game.waitForWindow()) << game.output();
    return e2e::toMainMenu(game);
  }
  void expectExitZero(GameProcess& game) {
    click(game, kMainExit);
    EXPECT_EQ(game.waitForExit(10s), 0) << game.output();
  }
};

TEST_F(Game, IntroMenuAppears) {
  GameProcess game;
  const Screenshot intro = startAtIntro(game);
  ASSERT_FALSE(intro.rgb.empty());
  EXPECT_EQ(intro.width, 480);
  EXPECT_EQ(intro.height, 640);
  EXPECT_GT(intro.distinctColours(), 8u) << "the intro menu looks blank";
}

TEST_F(Game, StartRemovesTheTornWritesOfKilledRuns) {
  pid_t killed = 0;
  ASSERT_NO_FATAL_FAILURE(test_support::endedProcessId(killed));
  const std::string torn = "h-normal.tmp-" + std::to_string(killed) + "-4";
  GameProcess game({"-w480", "-h640"}, {{"h-normal", "table"}, {torn, "tab"}, {"level.tmp-x-1", "not ours"}});
  startAtIntro(game);
  EXPECT_EQ(game.dataFile(torn), std::nullopt);
  EXPECT_EQ(game.dataFile("h-normal"), "table");
  EXPECT_EQ(game.dataFile("level.tmp-x-1"), "not ours");
}

TEST_F(Game, MenuButtonOpensItsMenuThroughItsTransition) {
  GameProcess game;
  const Screenshot intro = startAtIntro(game);
  click(game, kIntroStart);
  // The main menu fades in over half a second: some shots in between match neither end. Shots follow each other
  // from the first change until two in a row show the same menu.
  std::vector<Screenshot> shots{game.waitForScreenChange(intro)};
  const auto end = std::chrono::steady_clock::now() + 10s;
  while (std::chrono::steady_clock::now() < end) {
    shots.push_back(game.screenshot());
    const Screenshot& last = shots.back();
    if (last.difference(shots[shots.size() - 2]) < 0.05 && last.difference(intro) > 1.0) break;
  }
  const Screenshot main = game.waitForStillScreen();
  EXPECT_GT(main.difference(intro), 1.0);
  bool between = false;
  for (const Screenshot& shot : shots) between |= shot.difference(intro) > 1.0 && shot.difference(main) > 1.0;
  EXPECT_TRUE(between) << "no frame of a transition was seen";
}

TEST_F(Game, SoundToggleFlipsTheAudioFileAndItsLabel) {
  GameProcess game;
  const Screenshot on = startAtMain(game);
  EXPECT_FALSE(game.dataFile("audio")) << "sound is on until the player turns it off";
  const Screenshot off = game.clickToNewScreen(kMainSound);
  EXPECT_EQ(game.waitForDataFile("audio"), std::string(1, '\0'));
  EXPECT_GT(off.band(kBottomRow).difference(on.band(kBottomRow)), 0.2) << "label unchanged";
  const Screenshot onAgain = game.clickToNewScreen(kMainSound);
  EXPECT_EQ(game.dataFile("audio"), std::string(1, '\1'));
  EXPECT_LT(onAgain.band(kBottomRow).difference(on.band(kBottomRow)), 0.2);
  expectExitZero(game);
}

TEST_F(Game, HighscoreEntryStoresTheTypedNameAndTheTableShowsIt) {
  GameProcess game;
  startAtMain(game);
  openDeveloperTools(game);
  const Screenshot emptyTable = game.clickToNewScreen(kDeveloperTestTable);
  game.clickToNewScreen(kTableBack);
  game.clickToNewScreen(kDeveloperTestEntry);
  click(game, kEntryInput);
  game.type("Tester");
  game.clickToNewScreen(kEntryDone);

  const auto table = game.waitForDataFile("h-test");
  EXPECT_EQ(game.dataFile("username"), std::string("Tester\0", 7));
  ASSERT_TRUE(table) << game.output();
  ASSERT_EQ(table->size(), 8u + 24u);
  EXPECT_EQ(table->substr(0, 8), std::string("\1\0\0\0\1\0\0\0", 8));
  EXPECT_EQ(table->substr(8, 16), std::string("Tester\0\0\0\0\0\0\0\0\0\0", 16));
  EXPECT_EQ(table->substr(24, 8), std::string("\1\0\0\0\x64\0\0\0", 8));

  openDeveloperTools(game);
  const Screenshot filled = game.clickToNewScreen(kDeveloperTestTable);
  EXPECT_GT(filled.difference(emptyTable), 0.2) << "the table shows no new row";
}

TEST_F(Game, NameEntryTakesTypingAtOnceAndEnterStoresWhatItShows) {
  GameProcess game;
  startAtMain(game);
  openDeveloperTools(game);
  const Screenshot entry = game.clickToNewScreen(kDeveloperTestEntry);
  // No click into the field first; the last character would not fit into a table entry.
  game.type("Anna M\xc3\xbcller \xe6\x9d\x8e");
  game.waitForScreenChange(entry);
  const Screenshot typed = game.waitForStillScreen();
  game.key("Return");
  game.waitForScreenChange(typed);
  const Screenshot after = game.waitForStillScreen();
  EXPECT_GT(after.difference(typed), 1.0) << "Enter did not leave the entry";

  // The "username" file holds the field's whole text, the table what it keeps of it: the same. (Compared
  // with each other, not with the typed text: the X server now and then drops a character that xdotool first
  // has to map to a key.)
  const auto username = game.waitForDataFile("username");
  ASSERT_TRUE(username) << game.output();
  const std::string shown = username->substr(0, username->find('\0'));
  EXPECT_EQ(shown.rfind("Anna M", 0), 0u) << shown;
  EXPECT_LE(shown.size(), 15u) << shown;
  const auto table = game.waitForDataFile("h-test");
  ASSERT_TRUE(table) << game.output();
  ASSERT_EQ(table->size(), 8u + 24u);
  EXPECT_EQ(table->substr(8, 16), shown + std::string(16 - std::min<std::size_t>(shown.size(), 16), '\0'));
}

TEST_F(Game, ReloadKeysRebuildTheMenuInPlace) {
  GameProcess game;
  const Screenshot before = startAtMain(game);
  game.key("F9");
  const Screenshot afterF9 = game.waitForStillScreen();
  game.key("shift+F2");
  const Screenshot afterMenuKey = game.waitForStillScreen();
  EXPECT_TRUE(game.running()) << game.output();
  EXPECT_LT(afterF9.difference(before), 1.0);
  EXPECT_LT(afterMenuKey.difference(before), 1.0);
  expectExitZero(game);
}

TEST_F(Game, EscapeGoesBackAndLeavesFromTheMainMenu) {
  GameProcess game;
  const Screenshot main = startAtMain(game);
  const Screenshot options = game.clickToNewScreen(kMainOptions);
  ASSERT_GT(options.difference(main), 1.0);
  game.key("Escape");
  game.waitForScreenChange(options);
  const Screenshot back = game.waitForStillScreen();
  EXPECT_LT(back.difference(main), 1.0) << "Esc did not go back to the main menu";
  game.key("Escape");
  EXPECT_EQ(game.waitForExit(10s), 0) << game.output();
}

TEST_F(Game, ExitEndsWithStatusZero) {
  GameProcess game;
  startAtMain(game);
  expectExitZero(game);
  EXPECT_TRUE(game.openedUrls().empty()) << "resources beside the executable: no goto page";
}

TEST_F(Game, WithoutResourcesFolderTheGamePlaysFromItsArchiveAndOpensTheGotoPageAtExit) {
  test_support::TempDir elsewhere;
  const std::string copy = elsewhere / "brelloquin";
  std::filesystem::copy_file(BRELLOQUIN_BINARY_DIR "/brelloquin", copy);
  std::filesystem::permissions(copy, std::filesystem::perms::owner_all);
  GameProcess game(copy, {"-w480", "-h640"});
  startAtMain(game);
  expectExitZero(game);
  const auto urls = game.openedUrls(1);
  ASSERT_EQ(urls.size(), 1u) << game.output();
  EXPECT_TRUE(urls[0].find("/goto.php?game=brelloquin_free") != std::string::npos) << urls[0];
  EXPECT_EQ(urls[0].rfind("http://localhost:", 0), 0u) << urls[0];
}

TEST_F(Game, WithoutAWindowTheCantRunPageOpens) {
  GameProcess game({"-w480", "-h640"}, {}, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", "x11"}});
  EXPECT_EQ(game.waitForExit(20s), 0) << game.output();
  const auto urls = game.openedUrls(1);
  ASSERT_EQ(urls.size(), 1u) << game.output();
  EXPECT_NE(urls[0].find("/cantrun.php?game=brelloquin_free"), std::string::npos) << urls[0];
}

TEST_F(Game, TerminationSignalEndsTheGameCleanly) {
  GameProcess game;
  startAtIntro(game);
  game.sendSignal(SIGTERM);
  EXPECT_EQ(game.waitForExit(10s), 0) << game.output();
}

TEST_F(Game, TerminationSignalEndsTheGameWhileMinimised) {
  GameProcess game;
  startAtIntro(game);
  game.minimise();
  ASSERT_TRUE(game.waitUntilIdle()) << "the minimised game goes on drawing";
  game.sendSignal(SIGTERM);
  EXPECT_EQ(game.waitForExit(10s), 0) << game.output();
}

// Closing the terminal the game was started from (SIGHUP) ends it as SIGTERM does: the lines it was still resending
// to a service that had not answered yet are kept for the next start.
TEST_F(Game, ClosingItsTerminalKeepsTheLinesBeingResent) {
  nettest::LoopbackServer service([](const nettest::HttpRequest&) {
    return nettest::HttpReply{200, "", nettest::HttpReply::Mode::Hold};
  });
  std::set<std::string> lines;
  std::string queue;
  for (int i = 0; i < 100; ++i) {
    const std::string line = "e" + std::to_string(i) + "&date=2025-Dec-12%2018%3A05%3A06";
    lines.insert(line);
    queue += line + "\n";
  }
  GameProcess game({"-w480", "-h640"}, {{"pFailedLogs.txt", queue}},
                   {{"BRELLOQUIN_ANALYTICS_DOMAIN", "localhost:" + std::to_string(service.port())}});
  ASSERT_TRUE(game.waitForWindow()) << game.output();
  ASSERT_TRUE(service.waitForRequests(8));
  // A closing terminal hangs up twice: the shell passes its hangup on, and the kernel sends one more as the shell
  // exits, while the game is already ending.
  game.sendSignal(SIGHUP);
  ASSERT_TRUE(game.waitUntilSignalTaken(SIGHUP)) << game.output();
  game.sendSignal(SIGHUP);
  EXPECT_EQ(game.waitForExit(10s), 0) << game.output();
  // Each line is back in the queue file or still in a file taken for the resend and kept for the next start
  // (.resend, .resend-2 ... .resend-100), and in one of them only: a line kept twice is sent twice.
  std::map<std::string, int> copies;
  std::string files;
  for (int number = 0; number <= 100; ++number) {
    const std::string name = "pFailedLogs.txt" + std::string(number > 0 ? ".resend" : "") +
                             (number > 1 ? "-" + std::to_string(number) : "");
    const std::optional<std::string> file = game.dataFile(name);
    if (!file) continue;
    std::istringstream kept(*file);
    int count = 0;
    for (std::string line; std::getline(kept, line); ++count) ++copies[line];
    files += " " + name + " (" + std::to_string(count) + " lines)";
  }
  int missing = 0, extra = 0;
  for (const std::string& line : lines) {
    missing += copies[line] == 0;
    extra += std::max(copies[line] - 1, 0);
  }
  EXPECT_TRUE(missing == 0 && extra == 0) << missing << " of the 100 lines missing, " << extra
                                          << " extra copies, in" << (files.empty() ? " no file" : files);
}

struct SizeCase {
  std::vector<std::string> arguments;
  int width, height;
};

class WindowSize : public Game, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(WindowSize, FollowsTheCommandLine) {
  GameProcess game(GetParam().arguments);
  ASSERT_TRUE(game.waitForWindow()) << game.output();
  int w = 0, h = 0;
  game.windowSize(w, h);
  EXPECT_EQ(w, GetParam().width);
  EXPECT_EQ(h, GetParam().height);
}

// The test's X server is 1280 x 1024: its default window is 684 x 912.
INSTANTIATE_TEST_SUITE_P(Arguments, WindowSize,
                         ::testing::Values(SizeCase{{"-w800", "-h600"}, 800, 600}, SizeCase{{"-w", "-ad"}, 684, 912}));

// The window appears whole and centred on the screen, at its default size and at sizes from the command line.
class WindowPlacement : public Game, public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(WindowPlacement, LiesWhollyOnTheScreenCentred) {
  GameProcess game(GetParam());
  ASSERT_TRUE(game.waitForWindow()) << game.output();
  int x = 0, y = 0, w = 0, h = 0, screenW = 0, screenH = 0;
  game.windowGeometry(x, y, w, h);
  e2e::screenSize(screenW, screenH);
  ASSERT_GT(screenW, 0);
  EXPECT_GE(x, 0);
  EXPECT_GE(y, 0);
  EXPECT_LE(x + w, screenW);
  EXPECT_LE(y + h, screenH);
  EXPECT_NEAR(x, (screenW - w) / 2, 1);
  EXPECT_NEAR(y, (screenH - h) / 2, 1);
}

INSTANTIATE_TEST_SUITE_P(Arguments, WindowPlacement,
                         ::testing::Values(std::vector<std::string>{}, std::vector<std::string>{"-w800", "-h600"},
                                           std::vector<std::string>{"-w300", "-h400"}));

}  // namespace
