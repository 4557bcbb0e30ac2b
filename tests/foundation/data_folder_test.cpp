// The data folder, its files and the sound setting, on real folders under a per-test XDG_DATA_HOME.
#include "app/data_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/sound_setting.h"
#include "os/atomic_file.h"
#include "os/private_folder.h"
#include "os/user_data_root.h"
#include "test_support.h"

namespace {

using test_support::readFile;
using test_support::ScopedEnv;
using test_support::TempDir;
using test_support::writeFile;

class DataFolder : public ::testing::Test {
 protected:
  void SetUp() override { sound_setting_detail::forgetForTests(); }
  void TearDown() override { sound_setting_detail::forgetForTests(); }

  std::string folder() const { return root_.path() + "/ostrevale-brelloquin_free/"; }
  static std::set<std::string> entries(const std::string& path) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path)) names.insert(e.path().filename().string());
    return names;
  }

  TempDir root_;
  ScopedEnv xdg_{"XDG_DATA_HOME", root_.path()};
};

TEST_F(DataFolder, IsCreatedPrivateUnderXdgDataHome) {
  EXPECT_EQ(getDataFolder(), folder());
  struct stat st {};
  ASSERT_EQ(::lstat(folder().c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_TRUE(isDataFolderUsable());
}

TEST_F(DataFolder, MissingParentsAreCreated) {
  ScopedEnv deeper("XDG_DATA_HOME", root_ / "a/b");
  EXPECT_TRUE(writeDataFile("level", "12", 2));
  EXPECT_EQ(readFile(root_ / "a/b/ostrevale-brelloquin_free/level"), "12");
}

struct UnsafeCase {
  const char* what;
  void (*make)(const std::string& folder, const std::string& root);
};
void PrintTo(const UnsafeCase& c, std::ostream* os) { *os << c.what; }

class UnsafeDataFolder : public DataFolder, public ::testing::WithParamInterface<UnsafeCase> {};

TEST_P(UnsafeDataFolder, IsNeitherReadNorWritten) {
  std::string folder = this->folder();
  folder.pop_back();
  GetParam().make(folder, root_.path());
  EXPECT_FALSE(isDataFolderUsable());
  EXPECT_FALSE(writeDataFile("audio", "\0", 1));
  std::string bytes;
  EXPECT_FALSE(readDataFile("audio", bytes));
  setSoundOn(false);
  EXPECT_FALSE(isSoundOn());  // the change still holds for this run
  EXPECT_EQ(readFile(root_ / "elsewhere/audio"), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UnsafeDataFolder,
    ::testing::Values(
        UnsafeCase{"symlink to another folder",
                   [](const std::string& folder, const std::string& root) {
                     std::filesystem::create_directory(root + "/elsewhere");
                     std::filesystem::create_directory_symlink(root + "/elsewhere", folder);
                   }},
        UnsafeCase{"writable by others",
                   [](const std::string& folder, const std::string&) {
                     std::filesystem::create_directory(folder);
                     ::chmod(folder.c_str(), 0777);
                   }},
        UnsafeCase{"writable by the group",
                   [](const std::string& folder, const std::string&) {
                     std::filesystem::create_directory(folder);
                     ::chmod(folder.c_str(), 0770);
                   }},
        UnsafeCase{"a regular file", [](const std::string& folder, const std::string&) { writeFile(folder, "x"); }}));

TEST_F(DataFolder, FolderOfAnotherUserIsNotUsed) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a folder away";
  std::string f = folder();
  std::filesystem::create_directory(f);
  ASSERT_EQ(::chown(f.c_str(), 65534, 65534), 0);
  EXPECT_FALSE(isDataFolderUsable());
  EXPECT_FALSE(writeDataFile("audio", "\1", 1));
}

TEST_F(DataFolder, WritesReplaceAtomicallyWithoutLeftovers) {
  ASSERT_TRUE(writeDataFile("h-normal", "first version", 13));
  ASSERT_TRUE(writeDataFile("h-normal", "2nd", 3));
  EXPECT_EQ(readFile(folder() + "h-normal"), "2nd");
  EXPECT_EQ(entries(folder()), std::set<std::string>{"h-normal"});
  struct stat st {};
  ASSERT_EQ(::stat((folder() + "h-normal").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(DataFolder, SymlinkAtTheTargetIsReplacedNotFollowed) {
  writeFile(root_ / "victim", "precious");
  getDataFolder();
  std::filesystem::create_symlink(root_ / "victim", folder() + "username");
  std::string bytes;
  EXPECT_FALSE(readDataFile("username", bytes));
  ASSERT_TRUE(writeDataFile("username", "Ann", 3));
  EXPECT_EQ(readFile(root_ / "victim"), "precious");
  EXPECT_FALSE(std::filesystem::is_symlink(folder() + "username"));
  EXPECT_EQ(readFile(folder() + "username"), "Ann");
}

TEST_F(DataFolder, NamesMustBeBareFileNames) {
  for (const char* name : {"", ".", "..", "../escape", "sub/file", "/etc/passwd"}) {
    EXPECT_FALSE(writeDataFile(name, "x", 1)) << name;
    std::string bytes;
    EXPECT_FALSE(readDataFile(name, bytes)) << name;
  }
  EXPECT_EQ(readFile(root_ / "escape"), std::nullopt);
}

TEST_F(DataFolder, ReadsOnlyRegularFilesUpToTheLimit) {
  getDataFolder();
  writeFile(folder() + "small", "abc");
  writeFile(folder() + "big", std::string(100, 'x'));
  std::filesystem::create_directory(folder() + "dir");
  std::string bytes;
  EXPECT_TRUE(readDataFile("small", bytes));
  EXPECT_EQ(bytes, "abc");
  EXPECT_FALSE(readDataFile("big", bytes, 99));
  EXPECT_TRUE(bytes.empty());
  EXPECT_FALSE(readDataFile("dir", bytes));
  EXPECT_FALSE(readDataFile("missing", bytes));
}

TEST(AtomicFile, FailsWithoutTouchingAnythingWhenTheFolderIsMissing) {
  TempDir dir;
  EXPECT_FALSE(os::writeFileAtomically(dir / "no/such/file", "x", 1));
  EXPECT_FALSE(os::writeFileAtomically("", "x", 1));
  EXPECT_TRUE(os::writeFileAtomically(dir / "empty", nullptr, 0));
  EXPECT_EQ(readFile(dir / "empty"), "");
}

struct RootCase {
  std::optional<std::string> xdg, home, tmp;
  std::string expected;
};
void PrintTo(const RootCase& c, std::ostream* os) { *os << c.expected; }

class UserDataRoot : public ::testing::TestWithParam<RootCase> {};

TEST_P(UserDataRoot, FollowsXdgThenHomeThenTmp) {
  ScopedEnv xdg("XDG_DATA_HOME", GetParam().xdg), home("HOME", GetParam().home), tmp("TMPDIR", GetParam().tmp);
  EXPECT_EQ(os::userDataRoot(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Env, UserDataRoot,
    ::testing::Values(RootCase{"/x/data", "/home/u", "/t", "/x/data/"}, RootCase{"/x/data/", {}, {}, "/x/data/"},
                      RootCase{"relative/data", "/home/u", {}, "/home/u/.local/share/"},
                      RootCase{"", "/home/u/", {}, "/home/u/.local/share/"},
                      RootCase{{}, {}, "/t", "/t/"}, RootCase{{}, "not/absolute", "rel", "/tmp/"},
                      RootCase{{}, {}, {}, "/tmp/"}));

struct SoundCase {
  std::optional<std::string> file;
  bool on;
};
void PrintTo(const SoundCase& c, std::ostream* os) {
  *os << (c.file ? "bytes " + std::to_string(c.file->size()) + " first " + (c.file->empty() ? "-" : std::to_string(int((*c.file)[0]))) : "missing");
}

class SoundFile : public DataFolder, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(SoundFile, StartsTheProgramWithItsSetting) {
  if (GetParam().file) {
    ASSERT_TRUE(writeDataFile("audio", GetParam().file->data(), GetParam().file->size()));
  }
  EXPECT_EQ(isSoundOn(), GetParam().on);
}

INSTANTIATE_TEST_SUITE_P(Bytes, SoundFile,
                         ::testing::Values(SoundCase{std::nullopt, true}, SoundCase{std::string(), true},
                                           SoundCase{std::string(1, '\0'), false}, SoundCase{std::string(1, '\1'), true},
                                           SoundCase{std::string(1, '\2'), true},
                                           SoundCase{std::string("\0rest", 5), false},
                                           SoundCase{std::string(1000, '\0'), true}));

TEST_F(DataFolder, SoundSettingIsWrittenAsOneByteAtOnce) {
  setSoundOn(false);
  EXPECT_EQ(readFile(folder() + "audio"), std::string(1, '\0'));
  EXPECT_FALSE(isSoundOn());
  setSoundOn(true);
  EXPECT_EQ(readFile(folder() + "audio"), std::string(1, '\1'));
  sound_setting_detail::forgetForTests();
  EXPECT_TRUE(isSoundOn());
}

TEST_F(DataFolder, SoundSettingIsReadOnce) {
  ASSERT_TRUE(writeDataFile("audio", "\0", 1));
  EXPECT_FALSE(isSoundOn());
  ASSERT_TRUE(writeDataFile("audio", "\1", 1));
  EXPECT_FALSE(isSoundOn());
}

}  // namespace
