#pragma once

#include "analytics/queue_file.h"
#include "os/unique_fd.h"

#include <sys/types.h>

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace Tracker {

// A queue file taken for a resend (<queue>.resend, <queue>.resend-2 ...), with the lines read from it. This
// process holds a lock on it, so no other start reads it meanwhile, and it stays on disk until every line of it
// has been delivered or queued again: the last owner to let go of it removes it. A line let go (LetGo) is marked
// so in the file at once, by a blank over its first byte, which no read takes for a line to send; a line never
// let go stays as it was. When the last owner lets go with some lines still owed, it moves them to the front over
// the marked ones and cuts the file after them. All of it happens in the file itself, through the descriptor the
// take opened, and never needs room that the file does not have. At every instant the file holds whole lines
// only, and each line still owed at least once: a run that ends anywhere (killed, crashed) or a write that fails
// leaves to the next start what it still owed, or more, never a piece of a line.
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
  // Moves the lines not marked, in file order, over the marked ones before them, and cuts off what follows them.
  void MoveUnmarkedLinesToTheFront();

  std::string m_path;
  os::UniqueFd m_file;  // holds the lock
  std::vector<std::string> m_lines;
  std::vector<off_t> m_offsets;
  std::mutex m_mutex;  // lines are let go from the threads of their requests
  std::vector<bool> m_owed;
  std::vector<bool> m_marked;  // let go, and marked so in the file
  std::size_t m_owedCount;
};

}  // namespace Tracker
