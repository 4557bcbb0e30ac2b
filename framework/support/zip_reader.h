#pragma once
#include <minizip/unzip.h>

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace cocos2d {

// One entry of a ZIP archive read whole, as the file utilities hand it out (array new, not zero-terminated).
struct ZipEntryData {
  std::unique_ptr<unsigned char[]> bytes;
  size_t size = 0;
  bool found = false;
};

// Largest entry that is inflated; a damaged directory can announce any size, and the bytes are held whole.
inline constexpr size_t kMaxZipEntrySize = size_t{256} << 20;

// Reads the entry named exactly name (case-sensitive) from the ZIP archive in the file at archivePath. The
// archive may follow other bytes (an executable): the directory is found from the end of the file. found is
// false when the file is no readable archive, has no such entry, the entry is larger than maxSize, or its
// content is short or fails its CRC check.
ZipEntryData readZipEntry(const std::string& archivePath, const char* name, size_t maxSize = kMaxZipEntrySize);

// An archive kept open with its directory indexed by entry name, for a file that does not change while the
// program runs (its own executable): each read goes straight to its entry instead of reopening the file and
// walking the directory. Reads give what readZipEntry gives for the same file; where a damaged directory
// stops the walk, the entries before it are still found. Reads may come from several threads.
class ZipArchive {
 public:
  explicit ZipArchive(const std::string& path);
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  ZipEntryData read(const char* name, size_t maxSize = kMaxZipEntrySize);

 private:
  std::mutex mutex_;
  unzFile handle_;
  std::unordered_map<std::string, unz64_file_pos> entries_;
};

}  // namespace cocos2d
