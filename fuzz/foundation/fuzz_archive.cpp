// Any bytes as the program's file: the archive lookup must neither crash nor over-allocate.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "framework/platform/CCFileUtils.h"
#include "framework/support/zip_reader.h"

namespace {

const std::string& scratchFile() {
  static const std::string path = [] {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/fuzz_archive-XXXXXX";
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) std::abort();
    ::close(fd);
    std::atexit([] { ::unlink(scratchFile().c_str()); });
    return pattern;
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = scratchFile();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);

  cocos2d::CCFileUtils* files = cocos2d::CCFileUtils::sharedFileUtils();
  files->setArchivePath(path);
  files->setPopupNotify(false);
  for (const char* name : {"game.ini", "a"}) {
    unsigned long length = 0;
    std::unique_ptr<unsigned char[]> bytes(files->getFileData(name, "rb", &length));
    if (bytes && length) {
      volatile unsigned char sink = bytes[0] ^ bytes[length - 1];  // touch both ends of what was handed out
      (void)sink;
    }
  }
  // The same file kept open and indexed, as the program keeps its own archive.
  cocos2d::ZipArchive kept(path);
  for (const char* name : {"game.ini", "a"}) {
    const cocos2d::ZipEntryData entry = kept.read(name);
    if (entry.found && entry.size) {
      volatile unsigned char sink = entry.bytes[0] ^ entry.bytes[entry.size - 1];
      (void)sink;
    }
  }
  return 0;
}
