// Window size from the desktop and the command line, the two-placeholder prompt formatter and formatString.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/format_string.h"
#include "app/launch_options.h"

namespace {

// One row of the window table: the command line as received, program name included, the desktop
// height, and the width, height and ad flag expected back.
struct SizeCase {
  std::vector<std::string> arguments;
  int desktopHeight;
  int width;
  int height;
  bool adMode;
};

// GoogleTest uses this overload to name a failing parameter, so a failure shows the arguments and
// the desktop height.
void PrintTo(const SizeCase& c, std::ostream* os) {
  for (const auto& a : c.arguments) *os << a << ' ';
  *os << "desktop " << c.desktopHeight;
}

class LaunchOptionsCase : public ::testing::TestWithParam<SizeCase> {};

TEST_P(LaunchOptionsCase, GivesWindowAndAdMode) {
  const SizeCase& c = GetParam();
  const LaunchOptions options = parseLaunchOptions(c.arguments, c.desktopHeight);
  EXPECT_EQ(options.width, c.width);
  EXPECT_EQ(options.height, c.height);
  EXPECT_EQ(options.adMode, c.adMode);
}

// In the default rows the width is three quarters of the height, e.g. 960 high gives 720 wide on a
// 1080 desktop. The last -h wins, and a bare last one resets to the default. Ad mode needs an
// argument that begins with -ad, and the first argument counts too. "-w 320x" and "-h+480" show
// that a leading space, a plus sign and trailing text are accepted.
INSTANTIATE_TEST_SUITE_P(
    Arguments, LaunchOptionsCase,
    ::testing::Values(
        SizeCase{{"brelloquin"}, 1080, 720, 960, false},
        SizeCase{{"brelloquin"}, 768, 468, 624, false},
        SizeCase{{"brelloquin"}, 1024, 684, 912, false},
        SizeCase{{"brelloquin", "-w800", "-h600"}, 1080, 800, 600, false},
        SizeCase{{"brelloquin", "-h600"}, 1080, 720, 600, false},
        // A bare or non-positive side takes the desktop's default instead of an empty window.
        SizeCase{{"brelloquin", "-w"}, 1080, 720, 960, false},
        SizeCase{{"brelloquin", "-w0", "-h-5"}, 768, 468, 624, false},
        SizeCase{{"brelloquin", "-h500", "-h700"}, 1080, 720, 700, false},
        SizeCase{{"brelloquin", "-h700", "-h"}, 1080, 720, 960, false},
        SizeCase{{"brelloquin", "-ad"}, 1080, 720, 960, true},
        SizeCase{{"brelloquin", "-advert", "-w640"}, 1080, 640, 960, true},
        SizeCase{{"-ad"}, 1080, 720, 960, true},
        SizeCase{{"brelloquin", "x-ad", "-a"}, 1080, 720, 960, false},
        SizeCase{{"brelloquin", "-w 320x", "-h+480"}, 1080, 320, 480, false},
        // Too large for any window: capped; far too large to fit an int: saturated, then capped.
        SizeCase{{"brelloquin", "-w99999", "-h99999999999999999999"}, 1080, kMaxWindowSide, kMaxWindowSide, false},
        // A desktop too small for the formula.
        SizeCase{{"brelloquin"}, 120, 480, 640, false},
        SizeCase{{"brelloquin"}, 0, 480, 640, false},
        SizeCase{{"brelloquin", "-w300"}, 147, 300, 640, false}));

struct PromptCase {
  const char* format;
  const char* expected;
};

void PrintTo(const PromptCase& c, std::ostream* os) { *os << '"' << c.format << '"'; }

class TwoStringsCase : public ::testing::TestWithParam<PromptCase> {};

TEST_P(TwoStringsCase, SubstitutesOnlyTheFirstTwoStrings) {
  char buffer[kFormatStringSize];
  // Filling with 'x' first means a result left without its terminator runs into the fill and fails
  // EXPECT_STREQ.
  std::memset(buffer, 'x', sizeof buffer);
  formatTwoStrings(buffer, sizeof buffer, GetParam().format, "1.2", "1.0");
  EXPECT_STREQ(buffer, GetParam().expected);
}

// %% becomes %, only the first two %s take 1.2 and 1.0, and a third %s, %n, %d, %x, %p or a
// trailing % stay as literal text.
INSTANTIATE_TEST_SUITE_P(
    Formats, TwoStringsCase,
    ::testing::Values(
        PromptCase{"Ostrevale published a new version of this game (v%s) - you currently have v%s. Would you like to "
                   "update?",
                   "Ostrevale published a new version of this game (v1.2) - you currently have v1.0. Would you like "
                   "to update?"},
        PromptCase{"v%s", "v1.2"}, PromptCase{"", ""}, PromptCase{"100%% sure: %s/%s/%s", "100% sure: 1.2/1.0/%s"},
        PromptCase{"%n%d%x %s %p%", "%n%d%x 1.2 %p%"}, PromptCase{"%%s %s", "%s 1.2"}));

TEST(FormatTwoStrings, CutsAtTheBufferAndTerminates) {
  const std::string longVersion(500, '9');
  char buffer[16];
  formatTwoStrings(buffer, sizeof buffer, "a%sb", longVersion.c_str(), "");
  // Sixteen bytes hold the 'a', 14 of the 500 nines and the terminator, so the 'b' is lost.
  EXPECT_EQ(std::string(buffer), "a" + std::string(14, '9'));
  char small[4] = {'x', 'x', 'x', 'x'};
  // Four bytes leave room for three characters, so the second string is cut after its first
  // letter.
  formatTwoStrings(small, sizeof small, "%s%s", "ab", "cd");
  EXPECT_STREQ(small, "abc");
  // A null format gives an empty string rather than leaving the earlier "abc".
  formatTwoStrings(small, sizeof small, nullptr, "ab", "cd");
  EXPECT_STREQ(small, "");
}

TEST(FormatString, NeverWritesPastFourHundredBytes) {
  char buffer[kFormatStringSize + 8];
  std::memset(buffer, 'x', sizeof buffer);
  const std::string text(1000, 'a');
  formatString(buffer, "%s", text.c_str());
  // formatString takes no size, so the text is cut to kFormatStringSize - 1 characters; the loop
  // then checks that the eight bytes beyond are still 'x'.
  EXPECT_EQ(std::strlen(buffer), kFormatStringSize - 1);
  for (std::size_t i = kFormatStringSize; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], 'x');
  formatString(buffer, "score%d", 42);
  EXPECT_STREQ(buffer, "score42");
}

}  // namespace
