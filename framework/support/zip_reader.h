#pragma once
#include <cstddef>
#include <memory>
#include <string>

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

}  // namespace cocos2d
