#pragma once

#include "analytics/queue_file.h"
#include "os/unique_fd.h"

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace Tracker {

// A queue file taken for a resend (<queue>.resend, <queue>.resend-2 ...), with the lines read from it. This
// process holds a lock on it, so no other start reads it meanwhile, and it stays on disk until every line of it
// has been delivered or queued again: the last owner to let go of it removes it. A line let go (LetGo) is marked
// so in the file at once, by a blank over its first byte, which no read takes for a line to send; a line never
// let go stays as it was. So the file holds whole lines at every instant, and each line still owed; a run that
// ends anywhere (killed, crashed) leaves to the next start only what it still owed, or more where a mark could
// not be written, never a piece of a line. When the last owner lets go with some lines still owed, the file is
// replaced by one that holds just those, where a new file can be written; otherwise it stays as it is.
class TakenQueueFile {
 public:
  // file is open for reading and, where the file may be written, for writing; lines were read from it.
  TakenQueueFile(std::string path, os::UniqueFd file, std::vector<QueueLine> lines);
  ~TakenQueueFile();
  TakenQueueFile(const TakenQueueFile&) = delete;
  TakenQueueFile& operator=(const TakenQueueFile&) = delete;

  // The lines to send again, in file order.
  const std::vector<std::string>& Lines() const { return m_lines; }
  // Line number index of Lines() was delivered, queued again, or dropped as a full queue file drops it: it is not
  // owed any more.
  void LetGo(std::size_t index);

 private:
  // The lines still owed, each with its line feed, in file order.
  std::string OwedLines() const;

  std::string m_path;
  os::UniqueFd m_file;  // holds the lock
  std::vector<std::string> m_lines;
  std::vector<std::size_t> m_offsets;
  std::mutex m_mutex;  // lines are let go from the threads of their requests
  std::vector<bool> m_owed;
  std::size_t m_owedCount;
};

}  // namespace Tracker
