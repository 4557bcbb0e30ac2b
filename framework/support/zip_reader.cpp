#include "framework/support/zip_reader.h"

#include <algorithm>
#include <vector>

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

// Inflates the entry the handle stands on, checking its size limit and CRC.
ZipEntryData readCurrentEntry(unzFile zip, size_t maxSize) {
  ZipEntryData result;
  unz_file_info64 info{};
  if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return result;
  if (info.uncompressed_size > maxSize) return result;
  const size_t size = static_cast<size_t>(info.uncompressed_size);
  if (unzOpenCurrentFile(zip) != UNZ_OK) return result;
  // One spare byte so that an empty entry still gets an array, as a found resource always does.
  std::unique_ptr<unsigned char[]> bytes(new unsigned char[size + 1]);
  size_t done = 0;
  bool ok = true;
  while (done < size) {
    const size_t chunk = std::min<size_t>(size - done, 1u << 30);
    int read = unzReadCurrentFile(zip, bytes.get() + done, static_cast<unsigned>(chunk));
    if (read <= 0) {
      ok = false;
      break;
    }
    done += static_cast<size_t>(read);
  }
  // Closing checks the CRC once the whole announced size was read.
  if (unzCloseCurrentFile(zip) != UNZ_OK) ok = false;
  if (!ok || done != size) return result;
  result.bytes = std::move(bytes);
  result.size = size;
  result.found = true;
  return result;
}

}  // namespace

ZipEntryData readZipEntry(const std::string& archivePath, const char* name, size_t maxSize) {
  if (archivePath.empty() || !name || !*name) return {};
  ZipFile zip(archivePath);
  if (!zip.get()) return {};
  if (unzLocateFile(zip.get(), name, 1) != UNZ_OK) return {};  // 1: case-sensitive
  return readCurrentEntry(zip.get(), maxSize);
}

ZipArchive::ZipArchive(const std::string& path) : handle_(path.empty() ? nullptr : unzOpen64(path.c_str())) {
  if (!handle_) return;
  std::vector<char> name;
  for (int status = unzGoToFirstFile(handle_); status == UNZ_OK; status = unzGoToNextFile(handle_)) {
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(handle_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) break;
    name.resize(info.size_filename + 1);
    unz64_file_pos position{};
    if (unzGetCurrentFileInfo64(handle_, &info, name.data(), static_cast<uLong>(name.size()), nullptr, 0, nullptr,
                                0) != UNZ_OK ||
        unzGetFilePos64(handle_, &position) != UNZ_OK)
      break;
    // The first of two entries with one name is the one found, as a directory walk finds it.
    entries_.try_emplace(std::string(name.data(), info.size_filename), position);
  }
}

ZipArchive::~ZipArchive() {
  if (handle_) unzClose(handle_);
}

ZipEntryData ZipArchive::read(const char* name, size_t maxSize) {
  if (!handle_ || !name || !*name) return {};
  const auto entry = entries_.find(name);
  if (entry == entries_.end()) return {};
  std::lock_guard<std::mutex> lock(mutex_);
  unz64_file_pos position = entry->second;
  if (unzGoToFilePos64(handle_, &position) != UNZ_OK) return {};
  return readCurrentEntry(handle_, maxSize);
}

}  // namespace cocos2d
