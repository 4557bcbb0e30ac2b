#include "analytics/taken_queue_file.h"

#include "os/file_lock.h"
#include "os/write_all.h"

#include <unistd.h>

#include <algorithm>
#include <utility>

namespace Tracker {

namespace {

// What a line let go starts with from then on: a blank, so no read takes it for a line to send.
constexpr char kLetGoMark = ' ';

bool writeAt(int fd, off_t offset, const char* data, std::size_t size) {
  return ::lseek(fd, offset, SEEK_SET) == offset && os::writeAll(fd, data, size);
}

// Moves line, at `from` in the file open as fd, back to `to`. The bytes in between hold only lines that are never
// read (marked, or unfit to send), room for the whole line and its line feed and, if more, for a blank line of at
// least two bytes after it (a single byte left over would be a line feed alone: an empty line, which a read takes
// for one to send). Every write keeps each line of the file whole or unreadable, so a run that ends between two of
// them, or a write that stops part way, leaves the line once or twice, never a piece of it or of another:
// 1. the room's first byte, and the byte after the line's new place, become blanks: whatever a later step leaves
//    unfinished lies inside a line that starts with a blank;
// 2. all of the line but its first byte, and its line feed, go to its new place, still inside that blank line;
// 3. its first byte: the line is whole at its new place (and still at its old one);
// 4. its old place is marked.
bool moveLineBack(int fd, const std::string& line, off_t from, off_t to) {
  const off_t end = to + static_cast<off_t>(line.size()) + 1;
  const std::string rest = line.substr(1) + "\n";
  return writeAt(fd, to, &kLetGoMark, 1) && (end == from || writeAt(fd, end, &kLetGoMark, 1)) &&
         writeAt(fd, to + 1, rest.data(), rest.size()) && writeAt(fd, to, line.data(), 1) &&
         writeAt(fd, from, &kLetGoMark, 1);
}

}  // namespace

TakenQueueFile::TakenQueueFile(std::string path, os::UniqueFd file, std::vector<QueueLine> lines)
    : m_path(std::move(path)),
      m_file(std::move(file)),
      m_owed(lines.size(), true),
      m_marked(lines.size(), false),
      m_owedCount(lines.size()) {
  m_lines.reserve(lines.size());
  m_offsets.reserve(lines.size());
  for (QueueLine& line : lines) {
    m_lines.push_back(std::move(line.text));
    m_offsets.push_back(static_cast<off_t>(line.offset));
  }
}

TakenQueueFile::~TakenQueueFile() {
  // Done with before the lock goes, so no start can lock it in between and send lines no longer owed. The last
  // owner runs this: every line has been let go, or is still owed, by now.
  if (!os::namesOpenFile(m_path, m_file.get())) return;
  if (m_owedCount == 0)
    ::unlink(m_path.c_str());
  else if (std::find(m_marked.begin(), m_marked.end(), true) != m_marked.end())
    MoveUnmarkedLinesToTheFront();
  // Nothing marked: the file stays as it is.
}

void TakenQueueFile::LetGo(std::size_t index) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (index >= m_owed.size() || !m_owed[index]) return;
  m_owed[index] = false;
  --m_owedCount;
  // One byte over one that exists: it needs no room, and no read can find a part of it. An empty line has no byte
  // of its own to mark (a blank over its line feed would join it to the next line), and a file that may only be
  // read takes no mark: such a line is read again by the next start, sent twice but never lost.
  if (!m_lines[index].empty()) m_marked[index] = writeAt(m_file.get(), m_offsets[index], &kLetGoMark, 1);
}

void TakenQueueFile::MoveUnmarkedLinesToTheFront() {
  const int fd = m_file.get();
  off_t front = 0;  // the lines before it are in their last place, and only they
  for (std::size_t i = 0; i < m_lines.size(); ++i) {
    if (m_marked[i]) continue;
    const off_t at = m_offsets[i];
    const off_t size = static_cast<off_t>(m_lines[i].size()) + 1;
    // A line that the room before it cannot take whole stays where it is; so does an empty one, whose old place
    // could not be marked.
    const off_t room = at - front;
    if (!m_lines[i].empty() && (room == size || room >= size + 2)) {
      if (!moveLineBack(fd, m_lines[i], at, front)) return;
      front += size;
    } else {
      front = at + size;
    }
  }
  // Nothing after the last unmarked line is read again: marked lines, and bytes that were never read.
  (void)::ftruncate(fd, front);
}

}  // namespace Tracker
