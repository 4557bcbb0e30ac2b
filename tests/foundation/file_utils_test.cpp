// Resource reads: the appended archive first, then loose files, then the notice box.
#include "framework/platform/CCFileUtils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "framework/support/zip_reader.h"
#include "resource_fixture.h"

namespace {

using cocos2d::CCFileUtils;
using test_support::BoxRecorder;
using test_support::TempDir;
using test_support::ZipBuilder;

// Outcome of one getFileData call: whether a buffer came back, its bytes, and the size written to
// the out parameter.
struct Read {
  bool found = false;
  std::string bytes;
  unsigned long size = 0;
};

// The size starts at 12345, so a test can see whether getFileData writes the size even on failure
// (failed reads are expected to leave 0). The unique_ptr takes the returned buffer and frees it
// with delete[].
Read read(const char* name) {
  Read r;
  r.size = 12345;
  std::unique_ptr<unsigned char[]> data(CCFileUtils::sharedFileUtils()->getFileData(name, "rb", &r.size));
  r.found = data != nullptr;
  // Bytes are copied only for a non-null buffer, using exactly the reported size.
  if (data) r.bytes.assign(reinterpret_cast<const char*>(data.get()), r.size);
  return r;
}

// Tests read boxes_.boxes to check which notice boxes a read raised.
class FileUtils : public test_support::ResourceTest {
 protected:
  BoxRecorder boxes_;
};

// The archive copy of game.ini is returned over the loose one. packed.txt is stored deflated, so
// reading it back as 5000 'z' bytes checks inflation. only_loose.txt is in no archive and still
// comes from the folder. A read that succeeds raises no notice box.
TEST_F(FileUtils, ArchiveEntryWinsOverALooseFileOfTheSameName) {
  ZipBuilder zip;
  zip.add("game.ini", "from archive");
  ZipBuilder::Entry packed;
  packed.name = "packed.txt";
  packed.content = std::string(5000, 'z');
  packed.deflate = true;
  zip.add(packed);
  archive(zip);
  loose("game.ini", "loose");
  loose("only_loose.txt", "loose only");

  EXPECT_EQ(read("game.ini").bytes, "from archive");
  EXPECT_EQ(read("packed.txt").bytes, std::string(5000, 'z'));
  EXPECT_EQ(read("only_loose.txt").bytes, "loose only");
  EXPECT_TRUE(boxes_.boxes.empty());
}

// The lookup "menubutton.png" misses the entry "MenuButton.png", and the size goes from 12345 to
// 0. Once a loose file with the lower-case name exists, that file is read.
TEST_F(FileUtils, ArchiveNamesAreCaseSensitive) {
  archive(ZipBuilder().add("MenuButton.png", "png"));
  const Read r = read("menubutton.png");
  EXPECT_FALSE(r.found);
  EXPECT_EQ(r.size, 0u);
  loose("menubutton.png", "loose png");
  EXPECT_EQ(read("menubutton.png").bytes, "loose png");
}

// The first miss raises exactly one box: title "Notification", the name inside the message, no
// yes/no buttons. After setPopupNotify(false), a second miss still fails but adds no box.
TEST_F(FileUtils, FailedReadShowsOneNotificationWhileNoticesAreOn) {
  archive(ZipBuilder().add("a", "a"));
  EXPECT_FALSE(read("nothing.png").found);
  ASSERT_EQ(boxes_.boxes.size(), 1u);
  EXPECT_EQ(boxes_.boxes[0].title, "Notification");
  EXPECT_EQ(boxes_.boxes[0].text, "Get data from file(nothing.png) failed!");
  EXPECT_FALSE(boxes_.boxes[0].yesNo);

  files()->setPopupNotify(false);
  EXPECT_FALSE(read("nothing.png").found);
  EXPECT_EQ(boxes_.boxes.size(), 1u);
}

// An empty archive entry and an empty loose file each give a non-null buffer with size 0. So
// found, not size, tells empty apart from missing.
TEST_F(FileUtils, EmptyFilesAreReadAsEmptyArrays) {
  archive(ZipBuilder().add("empty_entry", ""));
  loose("empty_file", "");
  for (const char* name : {"empty_entry", "empty_file"}) {
    const Read r = read(name);
    EXPECT_TRUE(r.found) << name;
    EXPECT_EQ(r.size, 0u) << name;
  }
}

// A directory and a FIFO named like resources each fail and each raise a box, hence two boxes.
TEST_F(FileUtils, LooseNamesThatAreNoRegularFileAreNotRead) {
  archive(ZipBuilder().add("a", "a"));
  ASSERT_EQ(::mkdir((dir_ / "folder.png").c_str(), 0700), 0);
  ASSERT_EQ(::mkfifo((dir_ / "pipe.png").c_str(), 0600), 0);  // opening it must not wait for a writer
  for (const char* name : {"folder.png", "pipe.png"}) {
    const Read r = read(name);
    EXPECT_FALSE(r.found) << name;
    EXPECT_EQ(r.size, 0u) << name;
  }
  EXPECT_EQ(boxes_.boxes.size(), 2u);
}

// A loose file one byte over kMaxLooseFileSize is refused rather than read.
TEST_F(FileUtils, LooseFilesAboveTheCapAreNotRead) {
  archive(ZipBuilder().add("a", "a"));
  // Sparse: costs no disk space or time.
  loose("huge.png", "");
  // truncate grows the empty file to the cap plus one byte; the cast matches the off_t parameter.
  ASSERT_EQ(::truncate((dir_ / "huge.png").c_str(), static_cast<off_t>(cocos2d::kMaxLooseFileSize) + 1), 0);
  EXPECT_FALSE(read("huge.png").found);
}

// what names the case in failure output through PrintTo.
struct DamagedCase {
  const char* what;
  std::string archive;
};
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.what; }

// Builds a game.ini entry whose declared size or CRC can be set apart from its real content, which
// is how the damaged cases disagree with their data.
ZipBuilder::Entry entry(std::string content, bool deflate, std::optional<uint32_t> size, std::optional<uint32_t> crc) {
  ZipBuilder::Entry e;
  e.name = "game.ini";
  e.content = std::move(content);
  e.deflate = deflate;
  e.declaredSize = size;
  e.declaredCrc = crc;
  return e;
}

// Drops the last bytes of s; for example, a 100-byte archive cut by 10 keeps 90 bytes and loses
// the tail, where a zip keeps its end-of-directory record.
std::string cut(std::string s, size_t bytes) { return s.substr(0, s.size() - bytes); }

class DamagedArchive : public FileUtils, public ::testing::WithParamInterface<DamagedCase> {};

// Whatever the damage, the read falls back to the loose game.ini and raises no box, so a bad
// archive counts as "not in the archive" and not as a failed read.
TEST_P(DamagedArchive, FallsBackToTheLooseFile) {
  archiveBytes(GetParam().archive);
  loose("game.ini", "loose");
  const Read r = read("game.ini");
  EXPECT_EQ(r.bytes, "loose") << GetParam().what;
  EXPECT_TRUE(boxes_.boxes.empty());
}

// The cases cover a wrong header size or CRC, a cut directory, an archive cut after 40 bytes, a
// file with no archive, and an empty file.
INSTANTIATE_TEST_SUITE_P(
    Entries, DamagedArchive,
    ::testing::Values(
        DamagedCase{"absurd declared size, stored", ZipBuilder().add(entry("x", false, 0xFFFFFFF0u, {})).build()},
        DamagedCase{"absurd declared size, deflated",
                    ZipBuilder().add(entry(std::string(100, 'a'), true, 0xFFFFFFF0u, {})).build()},
        DamagedCase{"declared size above the real content",
                    ZipBuilder().add(entry(std::string(100, 'a'), true, 4000, {})).build()},
        DamagedCase{"wrong CRC", ZipBuilder().add(entry("archive", false, {}, 0x12345678u)).build()},
        DamagedCase{"truncated directory", cut(ZipBuilder().add("game.ini", "archive").build(), 10)},
        DamagedCase{"cut in the middle", ZipBuilder().add("game.ini", "archive").build().substr(0, 40)},
        DamagedCase{"no archive at all", "just an executable"},
        DamagedCase{"empty file", ""}));

// The archive kept open with its index must hand out exactly what a one-off read of the same file gives,
// whatever the order of the reads, for sound and damaged archives alike.
struct KeptCase {
  // what labels the case in failure output through PrintTo.
  const char* what;
  std::string archive;
};
void PrintTo(const KeptCase& c, std::ostream* os) { *os << c.what; }

// No resource fixture here: each case writes its own program file into a TempDir.
class KeptArchive : public ::testing::TestWithParam<KeptCase> {};

// A missing entry renders as "<not found>", so it never compares equal to an entry that is present
// but empty.
std::string entryText(const cocos2d::ZipEntryData& entry) {
  if (!entry.found) return "<not found>";
  return std::string(reinterpret_cast<const char*>(entry.bytes.get()), entry.size);
}

// Program-like bytes are placed before the archive, as in an appended archive. The name list
// repeats "game.ini" and adds a case variant, an absent name and the empty name. It is walked
// backwards twice, so the kept index answers repeated reads in another order. Each answer must
// match a fresh readZipEntry of the same name.
TEST_P(KeptArchive, ReadsWhatAOneOffReadGives) {
  TempDir dir;
  const std::string path = dir / "program";
  test_support::writeFile(path, "\x7f" "ELF code" + GetParam().archive);
  cocos2d::ZipArchive kept(path);
  const std::vector<std::string> names = {"game.ini", "b.txt", "a.txt", "dup", "GAME.INI", "absent", "game.ini", ""};
  for (int round = 0; round < 2; ++round)
    for (auto name = names.rbegin(); name != names.rend(); ++name)
      EXPECT_EQ(entryText(kept.read(name->c_str())), entryText(cocos2d::readZipEntry(path, name->c_str())))
          << GetParam().what << ": " << *name;
  // A null name reads nothing rather than matching any entry.
  EXPECT_FALSE(kept.read(nullptr).found);
}

ZipBuilder::Entry deflated(std::string name, std::string content) {
  ZipBuilder::Entry e;
  e.name = std::move(name);
  e.content = std::move(content);
  e.deflate = true;
  return e;
}

// "one name twice" checks that kept and one-off reads pick the same one of two duplicate entries.
INSTANTIATE_TEST_SUITE_P(
    Archives, KeptArchive,
    ::testing::Values(
        KeptCase{"several entries, stored and deflated",
                 ZipBuilder().add("a.txt", "alpha").add(deflated("b.txt", std::string(3000, 'b'))).add("game.ini", "")
                     .build()},
        KeptCase{"one name twice", ZipBuilder().add("dup", "first").add("dup", "second").build()},
        KeptCase{"absurd declared size", ZipBuilder().add(entry("x", false, 0xFFFFFFF0u, {})).add("a.txt", "a").build()},
        KeptCase{"wrong CRC", ZipBuilder().add(entry("archive", false, {}, 0x12345678u)).add("a.txt", "a").build()},
        KeptCase{"truncated directory", cut(ZipBuilder().add("a.txt", "a").add("game.ini", "archive").build(), 10)},
        KeptCase{"cut in the middle", ZipBuilder().add("game.ini", "archive").build().substr(0, 40)},
        KeptCase{"no archive at all", "just an executable"}));

// A path that does not exist, and the empty path, both give an archive that finds nothing.
TEST(KeptArchiveFile, MissingFileReadsNothing) {
  EXPECT_FALSE(cocos2d::ZipArchive("/nonexistent/program").read("game.ini").found);
  EXPECT_FALSE(cocos2d::ZipArchive("").read("game.ini").found);
}

// An archive path that does not exist does not block loose files.
TEST_F(FileUtils, MissingArchiveFileStillReadsLooseFiles) {
  files()->setArchivePath(dir_ / "does-not-exist");
  loose("game.ini", "loose");
  EXPECT_EQ(read("game.ini").bytes, "loose");
}

// The empty path selects the running executable; this test binary has no archive, so the loose
// file is read.
TEST_F(FileUtils, DefaultArchiveIsTheRunningExecutable) {
  files()->setArchivePath("");
  loose("game.ini", "loose");  // this test program carries no archive
  EXPECT_EQ(read("game.ini").bytes, "loose");
}

// getFileDataFromZip reads one named entry from the given file. A missing entry gives null and
// sets the size to 0.
TEST_F(FileUtils, GetFileDataFromZipReadsOneEntry) {
  archive(ZipBuilder().add("a.txt", "alpha").add("b.txt", "beta"));
  unsigned long size = 0;
  std::unique_ptr<unsigned char[]> data(files()->getFileDataFromZip((dir_ / "program").c_str(), "b.txt", &size));
  ASSERT_TRUE(data);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data.get()), size), "beta");
  EXPECT_FALSE(files()->getFileDataFromZip((dir_ / "program").c_str(), "c.txt", &size));
  EXPECT_EQ(size, 0u);
}

// The null name and the empty name both give nullptr and size 0. Only the empty name raises a box:
// one box, with empty parentheses.
TEST_F(FileUtils, NullOrEmptyNameReadsNothing) {
  unsigned long size = 7;
  EXPECT_EQ(files()->getFileData(nullptr, "rb", &size), nullptr);
  EXPECT_EQ(size, 0u);
  size = 7;
  EXPECT_EQ(files()->getFileData("", "rb", &size), nullptr);
  EXPECT_EQ(size, 0u);
  ASSERT_EQ(boxes_.boxes.size(), 1u);  // an empty include name is reported like any other unreadable one
  EXPECT_EQ(boxes_.boxes[0].text, "Get data from file() failed!");
}

// The expectations assume the fixture's folder is the working directory. A loose regular file
// resolves to cwd + "/sprite.png". A missing name, a directory and an absolute path come back
// unchanged. fullPathFromRelativeFile keeps the directory of the second path ("/res/") and returns
// the name alone when that path has no slash.
TEST_F(FileUtils, FullPathPrefersALooseFileInTheResourceFolder) {
  loose("sprite.png", "png");
  ASSERT_EQ(::mkdir((dir_ / "folder.png").c_str(), 0700), 0);
  const std::string cwd = std::filesystem::current_path().string();
  EXPECT_EQ(files()->fullPathForFilename("sprite.png"), cwd + "/sprite.png");
  EXPECT_EQ(files()->fullPathForFilename("archived.png"), "archived.png");
  EXPECT_EQ(files()->fullPathForFilename("folder.png"), "folder.png");
  EXPECT_EQ(files()->fullPathForFilename("/abs/x.png"), "/abs/x.png");
  EXPECT_EQ(files()->fullPathFromRelativeFile("page.png", "/res/font.fnt"), "/res/page.png");
  EXPECT_EQ(files()->fullPathFromRelativeFile("page.png", "font.fnt"), "page.png");
}

// The real thing: a program with an archive appended at test time finds it through /proc/self/exe.
class AppendedArchive : public ::testing::TestWithParam<bool> {};

// Collects the command's standard output in 512-byte chunks. Its exit status is ignored, and
// "popen failed" stands in for the output if no pipe opens.
std::string run(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return "popen failed";
  char buffer[512];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

// zip -X leaves extra file attributes out of data.zip. With GetParam() true the archive is
// appended by the project script; with false it is a plain cat plus chmod. In both cases the
// program is expected to read game.ini (11 bytes) and pic.png (3) from its own archive and
// only.txt (10) from the folder. GAME.INI misses with one box line. --quiet silences the box for
// gone.png.
TEST_P(AppendedArchive, ProgramReadsItsOwnArchiveBeforeLooseFiles) {
  const bool fixOffsets = GetParam();
  TempDir dir;
  ASSERT_EQ(::mkdir((dir / "content").c_str(), 0700), 0);
  test_support::writeFile(dir / "content/game.ini", "archive ini");
  test_support::writeFile(dir / "content/pic.png", "PNG");
  ASSERT_EQ(std::system(("cd '" + dir.path() + "/content' && zip -q -X ../data.zip game.ini pic.png").c_str()), 0);
  const std::string program = dir / "program";
  const std::string append =
      fixOffsets ? "bash '" BRELLOQUIN_SOURCE_DIR "/tools/append_archive.sh' '" ARCHIVE_PROBE "' '" + dir.path() +
                       "/data.zip' '" + program + "'"
                 : "cat '" ARCHIVE_PROBE "' '" + dir.path() + "/data.zip' > '" + program + "' && chmod +x '" + program + "'";
  ASSERT_EQ(std::system(append.c_str()), 0);

  test_support::writeFile(dir / "game.ini", "loose ini");
  test_support::writeFile(dir / "only.txt", "loose only");
  const std::string out =
      run("cd '" + dir.path() + "' && '" + program + "' game.ini pic.png only.txt GAME.INI --quiet gone.png");
  EXPECT_EQ(out,
            "game.ini:11:archive ini\n"
            "pic.png:3:PNG\n"
            "only.txt:10:loose only\n"
            "box:Notification:Get data from file(GAME.INI) failed!\n"
            "GAME.INI:missing\n"
            "gone.png:missing\n");
}

// Names the two instances after the packing method.
INSTANTIATE_TEST_SUITE_P(Packing, AppendedArchive, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "OffsetsFixed" : "PlainConcatenation"; });

}  // namespace
