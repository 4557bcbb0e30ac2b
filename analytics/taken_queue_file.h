#pragma once

#include "os/unique_fd.h"

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace Tracker {

// A queue file taken for a resend (<queue>.resend, <queue>.resend-2 ...), with the lines read from it. This
// process holds a lock on it, so no other start reads it meanwhile, and it stays on disk until every line of it
// has been delivered or queued again: the last owner to let go of it removes it. A line that could be neither
// (KeepLine) is still owed: the file then keeps only the lines still owed, for the next start. A run that ends
// without letting go (killed, crashed) leaves the whole file, and the next start sends all its lines again.
class TakenQueueFile {
 public:
  // file is open for reading and, where the file may be written, for writing.
  TakenQueueFile(std::string path, os::UniqueFd file, std::vector<std::string> lines);
  ~TakenQueueFile();
  TakenQueueFile(const TakenQueueFile&) = delete;
  TakenQueueFile& operator=(const TakenQueueFile&) = delete;

  // The lines to send again, in file order.
  const std::vector<std::string>& Lines() const { return m_lines; }
  // Line number index of Lines() was neither delivered nor queued again: it stays in the file.
  void KeepLine(std::size_t index);

 private:
  // The kept lines, each with its line feed, in file order; for the last owner.
  std::string KeptLines() const;

  std::string m_path;
  os::UniqueFd m_file;  // holds the lock
  std::vector<std::string> m_lines;
  std::mutex m_keptMutex;  // lines are kept from the threads of their requests
  std::vector<bool> m_kept;
};

}  // namespace Tracker
