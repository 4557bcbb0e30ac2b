#include "analytics/taken_queue_file.h"

#include "os/file_lock.h"
#include "os/write_all.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

namespace Tracker {

namespace {

// Leaves only kept, the lines still owed, in the file open as fd. They are first added at the end, and only then
// moved to the front and the rest cut off: a run that ends part way leaves every owed line in the file (some
// twice), and a disk too full to take them leaves the file as it was. Needs no descriptor but fd.
bool keepOnly(int fd, const std::string& kept) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return false;
  const off_t size = info.st_size;
  if (::lseek(fd, size, SEEK_SET) != size || !os::writeAllOrCutBack(fd, kept.data(), kept.size(), size))
    return false;
  return ::lseek(fd, 0, SEEK_SET) == 0 && os::writeAll(fd, kept.data(), kept.size()) &&
         ::ftruncate(fd, static_cast<off_t>(kept.size())) == 0;
}

}  // namespace

TakenQueueFile::TakenQueueFile(std::string path, os::UniqueFd file, std::vector<std::string> lines)
    : m_path(std::move(path)), m_file(std::move(file)), m_lines(std::move(lines)), m_kept(m_lines.size(), false) {}

TakenQueueFile::~TakenQueueFile() {
  // Done with before the lock goes, so no start can lock it in between and send lines no longer owed. The last
  // owner runs this: every line has been kept or let go by now.
  if (!os::namesOpenFile(m_path, m_file.get())) return;
  const auto owed = static_cast<std::size_t>(std::count(m_kept.begin(), m_kept.end(), true));
  if (owed == 0)
    ::unlink(m_path.c_str());
  else if (owed < m_lines.size())
    keepOnly(m_file.get(), KeptLines());
  // Every line still owed: the file stays as it is.
}

void TakenQueueFile::KeepLine(std::size_t index) {
  std::lock_guard<std::mutex> lock(m_keptMutex);
  if (index < m_kept.size()) m_kept[index] = true;
}

std::string TakenQueueFile::KeptLines() const {
  std::string kept;
  for (std::size_t i = 0; i < m_lines.size(); ++i) {
    if (m_kept[i]) kept += m_lines[i] + "\n";
  }
  return kept;
}

}  // namespace Tracker
