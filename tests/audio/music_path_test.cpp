/*
 * Checks two static helpers of SimpleAudioEngine: musicId, which turns a music path into a number,
 * and fullPath, which anchors a relative path to the current folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "app/SimpleAudioEngine.h"

namespace {

using CocosDenshion::SimpleAudioEngine;

// From a zero start, one step on "a" leaves just the upper-cased byte 'A' (65). Because "ab" and
// "AB" share an id, case does not matter. An empty string and null both give 0.
TEST(MusicId, FnvStepFromZeroOverAsciiUpperCase) {
  struct Case {
    const char* path;
    unsigned int id;
  };
  const Case cases[] = {
      {"", 0u},
      {"a", 65u},
      {"ab", 1090545169u},
      {"AB", 1090545169u},
      {"sound/Music.wav", 3220270725u},
      // Bytes outside ASCII stay as they are whatever the locale says.
      {"\xE4" "a", 3825297069u},
  };
  for (const Case& c : cases) EXPECT_EQ(SimpleAudioEngine::musicId(c.path), c.id) << c.path;
  EXPECT_EQ(SimpleAudioEngine::musicId(nullptr), 0u);
}

TEST(MusicFullPath, RelativePathsJoinTheStartFolder) {
  // getcwd fills a zeroed 4096-byte buffer, and the string is trimmed at the first NUL.
  std::string cwd(4096, '\0');
  ASSERT_NE(getcwd(cwd.data(), cwd.size()), nullptr);
  cwd.resize(cwd.find('\0'));
  // At the root, no second slash is added, so "/" joined with "x" gives "/x" rather than "//x".
  const std::string folder = cwd == "/" ? cwd : cwd + "/";

  EXPECT_EQ(SimpleAudioEngine::fullPath("music/theme.wav"), folder + "music/theme.wav");
  EXPECT_EQ(SimpleAudioEngine::fullPath("/abs/theme.wav"), "/abs/theme.wav");
  // A drive letter means nothing here: "c:x" is relative.
  EXPECT_EQ(SimpleAudioEngine::fullPath("c:x"), folder + "c:x");
  // An empty path is returned empty rather than becoming the current folder.
  EXPECT_EQ(SimpleAudioEngine::fullPath(""), "");
}

}  // namespace
