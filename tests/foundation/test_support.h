#pragma once
// Fixtures shared by the foundation tests: temporary folders, environment overrides, files and ZIP images.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "os/atomic_file.h"
#include "os/file_lock.h"
#include "os/message_box.h"
#include "os/read_file.h"
#include "os/regular_file.h"
#include "os/write_all.h"

namespace test_support {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "brelloquin-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Sets (or with nullopt unsets) an environment variable for the scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_.c_str(), old_->c_str(), 1);
    else
      ::unsetenv(name_.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// Runs the scope in another working folder.
class ScopedCwd {
 public:
  explicit ScopedCwd(const std::string& folder) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~ScopedCwd() {
    std::error_code ignored;
    std::filesystem::current_path(old_, ignored);
  }
  ScopedCwd(const ScopedCwd&) = delete;
  ScopedCwd& operator=(const ScopedCwd&) = delete;

 private:
  std::filesystem::path old_;
};

// Records every box instead of showing it; answers Yes/No questions with answer.
class BoxRecorder {
 public:
  explicit BoxRecorder(bool answer = false) {
    os::setMessageBoxHandler([this, answer](const os::MessageBoxRequest& r) {
      boxes.push_back(r);
      return answer;
    });
  }
  ~BoxRecorder() { os::setMessageBoxHandler(nullptr); }
  BoxRecorder(const BoxRecorder&) = delete;
  BoxRecorder& operator=(const BoxRecorder&) = delete;
  std::vector<os::MessageBoxRequest> boxes;
};

inline void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

inline std::optional<std::string> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// For the scope, every read that os::readUpTo makes from a file position of `at` or beyond fails with error,
// and reads before it stop there. An EINTR comes once only; the reads go on after it.
class ScopedReadFailure {
 public:
  ScopedReadFailure(off_t at, int error) {
    at_ = at;
    error_ = error;
    interrupted_ = false;
    os::setReadCallForTests(&failingRead);
  }
  ~ScopedReadFailure() { os::setReadCallForTests(nullptr); }
  ScopedReadFailure(const ScopedReadFailure&) = delete;
  ScopedReadFailure& operator=(const ScopedReadFailure&) = delete;

 private:
  static ssize_t failingRead(int fd, void* buffer, size_t count) {
    const off_t position = ::lseek(fd, 0, SEEK_CUR);
    if (position >= at_.load() && !(error_.load() == EINTR && interrupted_.exchange(true))) {
      errno = error_.load();
      return -1;
    }
    if (position < at_.load()) count = std::min(count, static_cast<size_t>(at_.load() - position));
    return ::read(fd, buffer, count);
  }
  static inline std::atomic<off_t> at_{0};
  static inline std::atomic<int> error_{0};
  static inline std::atomic<bool> interrupted_{false};
};

// For the scope, every call that one of the os layer's test hooks stands for fails with error: set installs the
// hook, and the scope's end takes it out again.
template <typename Result, typename... Args>
class ScopedCallFailure {
 public:
  using Call = Result (*)(Args...);
  ScopedCallFailure(void (*set)(Call), int error) : set_(set) {
    error_ = error;
    set_(&fail);
  }
  ~ScopedCallFailure() { set_(nullptr); }
  ScopedCallFailure(const ScopedCallFailure&) = delete;
  ScopedCallFailure& operator=(const ScopedCallFailure&) = delete;

 private:
  static Result fail(Args...) {
    errno = error_.load();
    return -1;
  }
  static inline std::atomic<int> error_{0};
  void (*set_)(Call);
};

// Every open that os::openRegularFile makes fails with error (EMFILE, EACCES ...).
struct ScopedOpenFailure : ScopedCallFailure<int, const char*, int, mode_t> {
  explicit ScopedOpenFailure(int error) : ScopedCallFailure(&os::setOpenCallForTests, error) {}
};

// Every write through os::writeAll (the atomic writer, the analytics queue file) fails with error (ENOSPC: a full disk).
struct ScopedWriteFailure : ScopedCallFailure<ssize_t, int, const void*, size_t> {
  explicit ScopedWriteFailure(int error) : ScopedCallFailure(&os::setWriteCallForTests, error) {}
};

// Every lock the os layer takes (the atomic writer's temporary files, the analytics queue files) fails with error,
// as on a file system that refuses locks.
struct ScopedLockRefusal : ScopedCallFailure<int, int, int> {
  explicit ScopedLockRefusal(int error) : ScopedCallFailure(&os::setLockCallForTests, error) {}
};

// The id of a child that has exited and been reaped, so no process has that id now.
inline void endedProcessId(pid_t& id) {
  id = ::fork();
  if (id == 0) ::_exit(0);
  ASSERT_GT(id, 0);
  ASSERT_EQ(::waitpid(id, nullptr, 0), id);
}

// Builds ZIP images byte by byte, so tests can also write the damaged ones no zip tool makes.
class ZipBuilder {
 public:
  struct Entry {
    std::string name;
    std::string content;
    bool deflate = false;
    std::optional<uint32_t> declaredSize;  // uncompressed size written to the headers
    std::optional<uint32_t> declaredCrc;
  };

  ZipBuilder& add(Entry entry) {
    entries_.push_back(std::move(entry));
    return *this;
  }
  ZipBuilder& add(const std::string& name, const std::string& content) { Entry e;
    e.name = name;
    e.content = content;
    return add(std::move(e));
  }

  std::string build() const {
    std::string out, central;
    for (const Entry& e : entries_) {
      const std::string data = e.deflate ? rawDeflate(e.content) : e.content;
      const uint32_t crc = e.declaredCrc.value_or(
          static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(e.content.data()),
                                      static_cast<uInt>(e.content.size()))));
      const uint32_t size = e.declaredSize.value_or(static_cast<uint32_t>(e.content.size()));
      const uint32_t offset = static_cast<uint32_t>(out.size());
      const uint16_t method = e.deflate ? 8 : 0;
      put32(out, 0x04034b50);
      put16(out, 20), put16(out, 0), put16(out, method), put16(out, 0), put16(out, 0x21);
      put32(out, crc), put32(out, static_cast<uint32_t>(data.size())), put32(out, size);
      put16(out, static_cast<uint16_t>(e.name.size())), put16(out, 0);
      out += e.name + data;
      put32(central, 0x02014b50);
      put16(central, 20), put16(central, 20), put16(central, 0), put16(central, method);
      put16(central, 0), put16(central, 0x21);
      put32(central, crc), put32(central, static_cast<uint32_t>(data.size())), put32(central, size);
      put16(central, static_cast<uint16_t>(e.name.size())), put16(central, 0), put16(central, 0);
      put16(central, 0), put16(central, 0), put32(central, 0), put32(central, offset);
      central += e.name;
    }
    const uint32_t centralOffset = static_cast<uint32_t>(out.size());
    out += central;
    put32(out, 0x06054b50);
    put16(out, 0), put16(out, 0);
    put16(out, static_cast<uint16_t>(entries_.size())), put16(out, static_cast<uint16_t>(entries_.size()));
    put32(out, static_cast<uint32_t>(central.size())), put32(out, centralOffset), put16(out, 0);
    return out;
  }

 private:
  static void put16(std::string& s, uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
  }
  static void put32(std::string& s, uint32_t v) {
    put16(s, static_cast<uint16_t>(v & 0xFFFF));
    put16(s, static_cast<uint16_t>(v >> 16));
  }
  static std::string rawDeflate(const std::string& in) {
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, static_cast<uLong>(in.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
  }
  std::vector<Entry> entries_;
};

}  // namespace test_support
