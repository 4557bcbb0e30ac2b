#include "framework/support/zip_reader.h"

#include <minizip/unzip.h>

#include <algorithm>

namespace cocos2d {
namespace {

class ZipFile {
 public:
  explicit ZipFile(const std::string& path) : handle_(unzOpen64(path.c_str())) {}
  ~ZipFile() {
    if (handle_) unzClose(handle_);
  }
  ZipFile(const ZipFile&) = delete;
  ZipFile& operator=(const ZipFile&) = delete;
  unzFile get() const { return handle_; }

 private:
  unzFile handle_;
};

}  // namespace

ZipEntryData readZipEntry(const std::string& archivePath, const char* name, size_t maxSize) {
  ZipEntryData result;
  if (archivePath.empty() || !name || !*name) return result;
  ZipFile zip(archivePath);
  if (!zip.get()) return result;
  if (unzLocateFile(zip.get(), name, 1) != UNZ_OK) return result;  // 1: case-sensitive
  unz_file_info64 info{};
  if (unzGetCurrentFileInfo64(zip.get(), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return result;
  if (info.uncompressed_size > maxSize) return result;
  const size_t size = static_cast<size_t>(info.uncompressed_size);
  if (unzOpenCurrentFile(zip.get()) != UNZ_OK) return result;
  // One spare byte so that an empty entry still gets an array, as a found resource always does.
  std::unique_ptr<unsigned char[]> bytes(new unsigned char[size + 1]);
  size_t done = 0;
  bool ok = true;
  while (done < size) {
    const size_t chunk = std::min<size_t>(size - done, 1u << 30);
    int read = unzReadCurrentFile(zip.get(), bytes.get() + done, static_cast<unsigned>(chunk));
    if (read <= 0) {
      ok = false;
      break;
    }
    done += static_cast<size_t>(read);
  }
  // Closing checks the CRC once the whole announced size was read.
  if (unzCloseCurrentFile(zip.get()) != UNZ_OK) ok = false;
  if (!ok || done != size) return result;
  result.bytes = std::move(bytes);
  result.size = size;
  result.found = true;
  return result;
}

}  // namespace cocos2d
