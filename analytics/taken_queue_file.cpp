#include "analytics/taken_queue_file.h"

#include "os/atomic_file.h"
#include "os/file_lock.h"
#include "os/write_all.h"

#include <unistd.h>

#include <utility>

namespace Tracker {

namespace {

// What a line let go starts with from then on: a blank, so no read takes it for a line to send.
constexpr char kLetGoMark = ' ';

}  // namespace

TakenQueueFile::TakenQueueFile(std::string path, os::UniqueFd file, std::vector<QueueLine> lines)
    : m_path(std::move(path)), m_file(std::move(file)), m_owed(lines.size(), true), m_owedCount(lines.size()) {
  m_lines.reserve(lines.size());
  m_offsets.reserve(lines.size());
  for (QueueLine& line : lines) {
    m_lines.push_back(std::move(line.text));
    m_offsets.push_back(line.offset);
  }
}

TakenQueueFile::~TakenQueueFile() {
  // Done with before the lock goes, so no start can lock it in between and send lines no longer owed. The last
  // owner runs this: every line has been let go, or is still owed, by now.
  if (!os::namesOpenFile(m_path, m_file.get())) return;
  if (m_owedCount == 0) {
    ::unlink(m_path.c_str());
  } else if (m_owedCount < m_lines.size()) {
    // The marked lines take room until the file goes; a new file holds the owed lines alone. Where none can be
    // written (no descriptor, no room), the marked file holds them just as well.
    const std::string owed = OwedLines();
    os::writeFileAtomically(m_path, owed.data(), owed.size());
  }
}

void TakenQueueFile::LetGo(std::size_t index) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (index >= m_owed.size() || !m_owed[index]) return;
  m_owed[index] = false;
  --m_owedCount;
  // One byte over one that exists: it needs no room, and no read can find a part of it. Where it cannot be
  // written (a file that may only be read), the line is read again by the next start: sent twice, never lost.
  const off_t offset = static_cast<off_t>(m_offsets[index]);
  if (::lseek(m_file.get(), offset, SEEK_SET) == offset) os::writeAll(m_file.get(), &kLetGoMark, 1);
}

std::string TakenQueueFile::OwedLines() const {
  std::string owed;
  for (std::size_t i = 0; i < m_lines.size(); ++i) {
    if (m_owed[i]) owed += m_lines[i] + "\n";
  }
  return owed;
}

}  // namespace Tracker
