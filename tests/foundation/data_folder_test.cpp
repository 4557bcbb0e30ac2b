// The data folder, its files and the sound setting, on real folders under a per-test XDG_DATA_HOME.
#include "app/data_folder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>

#include "app/sound_setting.h"
#include "os/atomic_file.h"
#include "os/private_folder.h"
#include "os/unique_fd.h"
#include "os/user_data_root.h"
#include "test_support.h"

namespace {

using test_support::readFile;
using test_support::ScopedEnv;
using test_support::TempDir;
using test_support::writeFile;

// Each test gets a fresh temporary root set as XDG_DATA_HOME, so getDataFolder() resolves to that
// root plus "/ostrevale-brelloquin_free/", trailing slash included.
class DataFolder : public ::testing::Test {
 protected:
  // The sound setting is kept after its first read (see SoundSettingIsReadOnce), so it is
  // forgotten before and after each test; otherwise one test's cached value would leak into the
  // next.
  void SetUp() override { sound_setting_detail::forgetForTests(); }
  void TearDown() override { sound_setting_detail::forgetForTests(); }

  // Ends with a slash so that it compares equal to getDataFolder() and file names can be appended
  // directly.
  std::string folder() const { return root_.path() + "/ostrevale-brelloquin_free/"; }
  // Only the folder's direct entries, as a set, so order does not matter; tests compare it whole
  // to prove that no temporary or extra files were left.
  static std::set<std::string> entries(const std::string& path) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path)) names.insert(e.path().filename().string());
    return names;
  }

  // Declared before xdg_ because xdg_'s initializer reads root_.path(); members are built in
  // declaration order and destroyed in reverse, so xdg_ goes before the folder does.
  TempDir root_;
  ScopedEnv xdg_{"XDG_DATA_HOME", root_.path()};
};

// lstat rather than stat, so a symlink at the folder's path would show as a link and fail S_ISDIR
// instead of being followed.
TEST_F(DataFolder, IsCreatedPrivateUnderXdgDataHome) {
  EXPECT_EQ(getDataFolder(), folder());
  struct stat st {};
  ASSERT_EQ(::lstat(folder().c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_TRUE(isDataFolderUsable());
}

// The nested override points at a root whose parents a and b do not exist yet; the write must
// create them.
TEST_F(DataFolder, MissingParentsAreCreated) {
  ScopedEnv deeper("XDG_DATA_HOME", root_ / "a/b");
  EXPECT_TRUE(writeDataFile("level", "12", 2));
  EXPECT_EQ(readFile(root_ / "a/b/ostrevale-brelloquin_free/level"), "12");
}

// make builds something at the folder's own path, with no trailing slash, before the program first
// touches the folder.
struct UnsafeCase {
  const char* what;
  void (*make)(const std::string& folder, const std::string& root);
};
// Lets gtest name each parameter by its description in test names and failure messages.
void PrintTo(const UnsafeCase& c, std::ostream* os) { *os << c.what; }

class UnsafeDataFolder : public DataFolder, public ::testing::WithParamInterface<UnsafeCase> {};

// Every access must fail, yet setSoundOn still changes the in-memory setting; the last check
// proves that nothing reached the symlink's target.
TEST_P(UnsafeDataFolder, IsNeitherReadNorWritten) {
  std::string folder = this->folder();
  // Drops the trailing slash so that the symlink, folder or file is created at the folder's name
  // itself.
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
                     // The symlink's target; its audio file must still be missing at the end.
                     std::filesystem::create_directory(root + "/elsewhere");
                     std::filesystem::create_directory_symlink(root + "/elsewhere", folder);
                   }},
        UnsafeCase{"writable by others",
                   [](const std::string& folder, const std::string&) {
                     // chmod follows creation because create_directory's mode is filtered by the
                     // umask; chmod sets the exact bits.
                     std::filesystem::create_directory(folder);
                     ::chmod(folder.c_str(), 0777);
                   }},
        UnsafeCase{"writable by the group",
                   [](const std::string& folder, const std::string&) {
                     std::filesystem::create_directory(folder);
                     ::chmod(folder.c_str(), 0770);
                   }},
        UnsafeCase{"a regular file", [](const std::string& folder, const std::string&) { writeFile(folder, "x"); }}));

// Only root can hand a folder to another owner, so the test is skipped for other users.
TEST_F(DataFolder, FolderOfAnotherUserIsNotUsed) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a folder away";
  std::string f = folder();
  std::filesystem::create_directory(f);
  ASSERT_EQ(::chown(f.c_str(), 65534, 65534), 0);
  EXPECT_FALSE(isDataFolderUsable());
  EXPECT_FALSE(writeDataFile("audio", "\1", 1));
}

// The second content is shorter than the first, so an in-place overwrite would leave "version"
// behind; reading exactly "2nd" shows the file was replaced whole, and entries() shows no
// temporary file remains.
TEST_F(DataFolder, WritesReplaceAtomicallyWithoutLeftovers) {
  ASSERT_TRUE(writeDataFile("h-normal", "first version", 13));
  ASSERT_TRUE(writeDataFile("h-normal", "2nd", 3));
  EXPECT_EQ(readFile(folder() + "h-normal"), "2nd");
  EXPECT_EQ(entries(folder()), std::set<std::string>{"h-normal"});
  struct stat st {};
  ASSERT_EQ(::stat((folder() + "h-normal").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A symlink planted where "username" goes: the read must refuse it, and the write must replace the
// link itself and leave victim untouched.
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

// "../escape" would resolve to root_/escape, one level above the data folder; the final check
// proves no write got out.
TEST_F(DataFolder, NamesMustBeBareFileNames) {
  for (const char* name : {"", ".", "..", "../escape", "sub/file", "/etc/passwd"}) {
    EXPECT_FALSE(writeDataFile(name, "x", 1)) << name;
    std::string bytes;
    EXPECT_FALSE(readDataFile(name, bytes)) << name;
  }
  EXPECT_EQ(readFile(root_ / "escape"), std::nullopt);
}

// With a limit of 99, the 100-byte file is refused and bytes is emptied; folders and missing files
// are refused too.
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

// Something in a player file's place that the program cannot read, made so that it holds even for root.
struct UnreadableCase {
  const char* what;
  // Builds the unreadable thing at path.
  void (*make)(const std::string& path);
  bool (*keptAt)(const std::string& path);  // what was made is still there, at path
};
void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.what; }

// Each kind blocks reading by its type or size rather than by permissions, which root would
// ignore.
const UnreadableCase kUnreadable[] = {
    {"a folder",
     [](const std::string& path) {
       std::filesystem::create_directory(path);
       writeFile(path + "/inside", "kept");
     },
     [](const std::string& path) { return readFile(path + "/inside") == "kept"; }},
    {"a file over the read limit",
     [](const std::string& path) {
       writeFile(path, "old data");
       // Extends the file with zero bytes to one byte past kMaxDataFileSize, so a whole read
       // exceeds the limit.
       std::filesystem::resize_file(path, kMaxDataFileSize + 1);
     },
     [](const std::string& path) {
       // The error_code overload returns -1 as uintmax_t instead of throwing when the path is
       // gone, so keptAt reports false.
       std::error_code error;
       return std::filesystem::file_size(path, error) == kMaxDataFileSize + 1;
     }},
    {"a FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
     [](const std::string& path) { return std::filesystem::is_fifo(path); }},
};

class UnreadableDataFile : public DataFolder,
                           public ::testing::WithParamInterface<std::tuple<const char*, UnreadableCase>> {};

// The read fails; the write moves the blocking thing aside to name + ".unreadable" and succeeds; a
// second write over the now readable file makes no further copy, so exactly two entries remain.
TEST_P(UnreadableDataFile, IsKeptAsideBeforeItIsReplaced) {
  const auto& [name, kind] = GetParam();
  const std::string path = getDataFolder() + name;
  kind.make(path);
  std::string bytes;
  EXPECT_FALSE(readDataFile(name, bytes));
  ASSERT_TRUE(writeDataFile(name, "new", 3));
  EXPECT_EQ(readFile(path), "new");
  EXPECT_TRUE(kind.keptAt(path + ".unreadable"));
  ASSERT_TRUE(writeDataFile(name, "newer", 5)) << "a readable file is replaced as usual";
  EXPECT_EQ(entries(folder()), (std::set<std::string>{name, std::string(name) + ".unreadable"}));
}

// Combine yields 4 names times 3 kinds, 12 instances.
INSTANTIATE_TEST_SUITE_P(Files, UnreadableDataFile,
                         ::testing::Combine(::testing::Values("username", "level", "level12", "h-zen"),
                                            ::testing::ValuesIn(kUnreadable)));

// Each round puts a folder in the way, writes over it, then removes the new regular file so the
// next round can make a folder again; earlier kept-aside copies are numbered on (.unreadable, -2,
// -3) and never overwritten.
TEST_F(DataFolder, KeptAsideFilesAreNeverReplaced) {
  const std::string path = getDataFolder() + "h-normal";
  for (const char* content : {"first", "second", "third"}) {
    std::filesystem::create_directory(path);
    writeFile(path + "/inside", content);
    ASSERT_TRUE(writeDataFile("h-normal", "x", 1));
    std::filesystem::remove(path);
  }
  EXPECT_EQ(readFile(path + ".unreadable/inside"), "first");
  EXPECT_EQ(readFile(path + ".unreadable-2/inside"), "second");
  EXPECT_EQ(readFile(path + ".unreadable-3/inside"), "third");
}

// A child process that holds an exclusive flock on a file until the object goes, as a writer in another copy
// of the program (maybe in a pid namespace of its own) holds its temporary file.
class LockingChild {
 public:
  // Two pipes: the child reports over ready whether it got the lock, then blocks on release until
  // the parent closes its write end. If pipe2 fails, no child exists and locked() is false.
  explicit LockingChild(const std::string& path) {
    int ready[2], release[2];
    if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(release, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(release[1]);
      const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      // One byte, 1 when the file opened and the exclusive lock was taken, 0 otherwise.
      const char locked = fd >= 0 && ::flock(fd, LOCK_EX) == 0;
      // _exit skips atexit handlers and stdio flushing, so the forked child never runs the
      // parent's test-framework cleanup.
      if (::write(ready[1], &locked, 1) != 1) ::_exit(1);
      char end;
      // read returns 0 once the parent closes release_; it is retried only when a signal
      // interrupted it. The lock goes away when the child exits and its descriptor closes.
      while (::read(release[0], &end, 1) < 0 && errno == EINTR) {
      }
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    release_ = release[1];
    char answer = 0;
    // Short-circuits: when fork failed, nothing is read and locked_ stays false.
    locked_ = pid_ > 0 && ::read(ready[0], &answer, 1) == 1 && answer == 1;
    ::close(ready[0]);
  }
  // release_ must close before waitpid: the child only exits once its read sees end of file, so
  // the reverse order would wait forever.
  ~LockingChild() {
    if (release_ >= 0) ::close(release_);
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  }
  LockingChild(const LockingChild&) = delete;
  LockingChild& operator=(const LockingChild&) = delete;
  bool locked() const { return locked_; }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool locked_ = false;
};

// Five unlocked temporary files must go, whether the pid in their name has ended, is this process
// or its parent; the kept set lists everything that must stay.
TEST_F(DataFolder, StartRemovesTheTemporaryFilesNoWriterHolds) {
  pid_t ended = 0;
  ASSERT_NO_FATAL_FAILURE(test_support::endedProcessId(ended));
  // ended is the pid of a process that is no longer running, used in names that look like an
  // interrupted write.
  const std::string dead = std::to_string(ended), self = std::to_string(::getpid());
  const std::string parent = std::to_string(::getppid());
  const std::string f = getDataFolder();
  // Unlocked, so whatever wrote them has ended, whether its pid is running now (reused) or not.
  for (const std::string& name : {"h-normal.tmp-" + dead + "-0", "username.tmp-" + dead + "-17",
                                  "level7.tmp-" + dead + "-3", "h-normal.tmp-" + self + "-1",
                                  "h-normal.tmp-" + parent + "-2"})
    writeFile(f + name, "torn");
  // Both locked files carry the ended pid in their names, so only the lock, not the pid, can keep
  // them.
  const std::string lockedByChild = "h-zen.tmp-" + dead + "-9", lockedHere = "username.tmp-" + dead + "-8";
  const std::set<std::string> kept = {
      "h-normal",
      lockedByChild,                      // being written by a process whose pid this one cannot see
      lockedHere,                         // being written by this process
      "h-normal.tmp-" + dead,             // not the writer's pattern
      "h-normal.tmp--" + dead + "-1",
      "h-normal.tmp-" + dead + "-x",
      "h-normal.tmp-0-1",
      ".tmp-" + dead + "-1",
      "h-normal.unreadable",
      "h-zen.tmp-" + dead + "-4",         // a folder, not a file
      "level.tmp-" + dead + "-5",         // a symlink
  };
  for (const std::string& name : kept) {
    // rfind(prefix, 0) == 0 is a starts-with test; "level." matches only the symlink entry.
    if (name.rfind("h-zen.tmp-" + dead + "-4", 0) == 0)
      std::filesystem::create_directory(f + name);
    else if (name.rfind("level.", 0) == 0)
      std::filesystem::create_symlink(f + "h-normal", f + name);
    else
      writeFile(f + name, "x");
  }
  // The child must not carry the ended pid, otherwise the name's pid would really belong to the
  // lock's holder.
  LockingChild writer(f + lockedByChild);
  ASSERT_TRUE(writer.locked());
  ASSERT_NE(writer.pid(), ended);
  // A second open file description in this process, locked exclusively until ownWrite closes at
  // the end of the test.
  os::UniqueFd ownWrite(::open((f + lockedHere).c_str(), O_RDONLY | O_CLOEXEC));
  ASSERT_EQ(::flock(ownWrite.get(), LOCK_EX), 0);
  removeInterruptedWrites();
  EXPECT_EQ(entries(folder()), kept);
}

// Where the file system refuses locks, no lock tells a write in progress from a left-over one; a temporary file
// nobody has written to for an hour is left over. Writes go on without the lock.
TEST_F(DataFolder, WhereLocksAreRefusedStartRemovesTheTemporaryFilesUntouchedForAnHour) {
  // The ages straddle the hour: 24 hours and 61 minutes are removed, 59 minutes is kept, and this
  // process's own pid at age 0 is kept because only age decides here.
  pid_t ended = 0;
  ASSERT_NO_FATAL_FAILURE(test_support::endedProcessId(ended));
  const std::string dead = std::to_string(ended), f = getDataFolder();
  using std::chrono::minutes;
  struct Case {
    std::string name;
    minutes age;
    bool kept;
  } cases[] = {
      {"h-normal.tmp-" + dead + "-0", minutes(24 * 60), false},
      {"username.tmp-" + dead + "-1", minutes(61), false},
      {"level7.tmp-" + dead + "-2", minutes(59), true},
      {"h-zen.tmp-" + std::to_string(::getpid()) + "-3", minutes(0), true},
      {"h-normal", minutes(24 * 60), true},  // not a temporary file
      {"h-normal.unreadable", minutes(24 * 60), true},
  };
  // audio is expected because writeDataFile creates it while locks are refused.
  const auto now = std::chrono::system_clock::now();
  std::set<std::string> kept = {"audio"};
  for (const Case& c : cases) {
    writeFile(f + c.name, "torn");
    // Modification time is set to now minus the age; for 61 minutes that is 3660 s before now, as
    // whole seconds since the epoch.
    const auto when = std::chrono::duration_cast<std::chrono::seconds>((now - c.age).time_since_epoch());
    // utimensat takes the access time first and the modification time second; both are set alike.
    const struct timespec times[2] = {{when.count(), 0}, {when.count(), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (f + c.name).c_str(), times, 0), 0) << c.name;
    if (c.kept) kept.insert(c.name);
  }
  test_support::ScopedLockRefusal refused(ENOLCK);
  // audio then holding exactly one byte of 1 shows the write landed whole despite the refused
  // lock.
  EXPECT_TRUE(writeDataFile("audio", "\1", 1));
  removeInterruptedWrites();
  EXPECT_EQ(entries(folder()), kept);
  EXPECT_EQ(readFile(f + "audio"), "\1");
}

// A read that fails part-way makes the file unreadable, for both readers; an interrupted one goes on.
struct ReadFailureCase {
  // The case's description, used by PrintTo.
  const char* what;
  // The errno injected partway through the read.
  int error;
  bool (*read)(std::string& bytes);
  // Passed to writeDataFile to match the reader that was used.
  DataFileRead readBack;
};
void PrintTo(const ReadFailureCase& c, std::ostream* os) { *os << c.what; }

class FailingRead : public DataFolder, public ::testing::WithParamInterface<ReadFailureCase> {};

// The file holds 260 bytes (ten 8-byte lines, then twenty 9-byte lines), more than the 100 bytes
// read before the failure and the 200 bytes the start reader asks for.
TEST_P(FailingRead, MakesTheFileUnreadableUnlessInterrupted) {
  const ReadFailureCase& c = GetParam();
  std::string stored;
  for (int i = 0; i < 30; ++i) stored += "entry " + std::to_string(i) + "\n";
  writeFile(getDataFolder() + "h-normal", stored);
  std::string bytes = "old";
  {
    test_support::ScopedReadFailure failure(100, c.error);
    const bool read = c.read(bytes);
    // After EINTR the read goes on: bytes is a prefix of the file longer than 100, the whole 260
    // or the first 200. After EIO, the earlier "old" must be cleared as well.
    if (c.error == EINTR) {
      EXPECT_TRUE(read);
      EXPECT_EQ(bytes, stored.substr(0, bytes.size()));
      EXPECT_GT(bytes.size(), 100u);
    } else {
      EXPECT_FALSE(read) << "a failing read was taken for the end of the file";
      EXPECT_TRUE(bytes.empty());
    }
  }
  ASSERT_TRUE(writeDataFile("h-normal", "new", 3, c.readBack));
  EXPECT_EQ(readFile(folder() + "h-normal"), "new");
  // Only the failed read leads to a kept-aside copy, and it must be the full original content.
  if (c.error == EINTR)
    EXPECT_EQ(entries(folder()), std::set<std::string>{"h-normal"});
  else
    EXPECT_EQ(readFile(folder() + "h-normal.unreadable"), stored) << "not kept aside whole";
}

// Two readers times two errors, four cases.
INSTANTIATE_TEST_SUITE_P(
    Readers, FailingRead,
    ::testing::Values(
        ReadFailureCase{"whole, I/O error", EIO, [](std::string& b) { return readDataFile("h-normal", b); },
                        DataFileRead::Whole},
        ReadFailureCase{"start, I/O error", EIO, [](std::string& b) { return readDataFileStart("h-normal", b, 200); },
                        DataFileRead::Start},
        ReadFailureCase{"whole, interrupted", EINTR, [](std::string& b) { return readDataFile("h-normal", b); },
                        DataFileRead::Whole},
        ReadFailureCase{"start, interrupted", EINTR,
                        [](std::string& b) { return readDataFileStart("h-normal", b, 200); }, DataFileRead::Start}));

// The big file is sparse, so only its four-byte head holds data; its start can be read although
// the whole file exceeds the limit, and the short file gives only what it has.
TEST_F(DataFolder, ReadsTheStartOfAFileWhateverItsSize) {
  getDataFolder();
  writeFile(folder() + "big", "head");
  std::filesystem::resize_file(folder() + "big", 4 + kMaxDataFileSize);  // sparse: only the head is read
  writeFile(folder() + "short", "ab");
  std::filesystem::create_directory(folder() + "dir");
  std::string bytes;
  EXPECT_TRUE(readDataFileStart("big", bytes, 4));
  EXPECT_EQ(bytes, "head");
  EXPECT_TRUE(readDataFileStart("short", bytes, 4));
  EXPECT_EQ(bytes, "ab");
  EXPECT_FALSE(readDataFileStart("dir", bytes, 4));
  EXPECT_FALSE(readDataFileStart("missing", bytes, 4));
  // Bare names are required here too; after this refusal bytes is empty.
  EXPECT_FALSE(readDataFileStart("../big", bytes, 4));
  EXPECT_TRUE(bytes.empty());
}

// A missing parent folder or an empty path fails; a null buffer with size 0 writes an empty file.
TEST(AtomicFile, FailsWithoutTouchingAnythingWhenTheFolderIsMissing) {
  TempDir dir;
  EXPECT_FALSE(os::writeFileAtomically(dir / "no/such/file", "x", 1));
  EXPECT_FALSE(os::writeFileAtomically("", "x", 1));
  EXPECT_TRUE(os::writeFileAtomically(dir / "empty", nullptr, 0));
  EXPECT_EQ(readFile(dir / "empty"), "");
}

struct RootCase {
  // An empty optional leaves the variable unset.
  std::optional<std::string> xdg, home, tmp;
  std::string expected;
};
// Names each case by the root it expects.
void PrintTo(const RootCase& c, std::ostream* os) { *os << c.expected; }

class UserDataRoot : public ::testing::TestWithParam<RootCase> {};

// An absolute XDG_DATA_HOME wins; a relative or empty one falls through to HOME/.local/share/;
// then TMPDIR; then /tmp/. One trailing slash is added only where none is present, and relative
// HOME or TMPDIR values are ignored.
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

// An empty optional means no audio file; on is the expected setting.
struct SoundCase {
  std::optional<std::string> file;
  bool on;
};
// Prints the size and the first byte as a number, since the raw bytes would not print.
void PrintTo(const SoundCase& c, std::ostream* os) {
  *os << (c.file ? "bytes " + std::to_string(c.file->size()) + " first " + (c.file->empty() ? "-" : std::to_string(int((*c.file)[0]))) : "missing");
}

class SoundFile : public DataFolder, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(SoundFile, StartsTheProgramWithItsSetting) {
  if (GetParam().file) {
    ASSERT_TRUE(writeDataFile("audio", GetParam().file->data(), GetParam().file->size()));
  }
  // Only the first byte decides: a missing or empty file means on, 0 means off, any other byte
  // means on, whatever follows, as "\0rest" and the long runs of zeros show.
  EXPECT_EQ(isSoundOn(), GetParam().on);
}

INSTANTIATE_TEST_SUITE_P(Bytes, SoundFile,
                         ::testing::Values(SoundCase{std::nullopt, true}, SoundCase{std::string(), true},
                                           SoundCase{std::string(1, '\0'), false}, SoundCase{std::string(1, '\1'), true},
                                           SoundCase{std::string(1, '\2'), true},
                                           SoundCase{std::string("\0rest", 5), false},
                                           SoundCase{std::string(1000, '\0'), false},
                                           SoundCase{std::string(65, '\0'), false}));

// Each change is stored as one byte, 0 or 1; after forgetting, isSoundOn reads the file again and
// finds on.
TEST_F(DataFolder, SoundSettingIsWrittenAsOneByteAtOnce) {
  setSoundOn(false);
  EXPECT_EQ(readFile(folder() + "audio"), std::string(1, '\0'));
  EXPECT_FALSE(isSoundOn());
  setSoundOn(true);
  EXPECT_EQ(readFile(folder() + "audio"), std::string(1, '\1'));
  sound_setting_detail::forgetForTests();
  EXPECT_TRUE(isSoundOn());
}

// The second write is not seen: the first read's value stays in memory for the rest of the run.
TEST_F(DataFolder, SoundSettingIsReadOnce) {
  ASSERT_TRUE(writeDataFile("audio", "\0", 1));
  EXPECT_FALSE(isSoundOn());
  ASSERT_TRUE(writeDataFile("audio", "\1", 1));
  EXPECT_FALSE(isSoundOn());
}

}  // namespace
