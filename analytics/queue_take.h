#pragma once

#include "os/unique_fd.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace Tracker {

// A queue file taken for a resend (<queue>.resend, <queue>.resend-2 ...). This process holds a lock on it, so no
// other start reads it meanwhile, and it stays on disk until every line of it has been delivered or queued again:
// the last owner to let go of it removes it. A run that ends without letting go (killed, crashed) leaves it for the
// next start, and so does one in which a line of it could not be queued again (KeepOnDisk): the file is then only
// unlocked, and the next start sends all its lines again, those delivered meanwhile too.
class TakenQueueFile {
 public:
  TakenQueueFile(std::string path, os::UniqueFd file);
  ~TakenQueueFile();
  TakenQueueFile(const TakenQueueFile&) = delete;
  TakenQueueFile& operator=(const TakenQueueFile&) = delete;

  // A line of the file was neither delivered nor queued again: the file is not removed.
  void KeepOnDisk() { m_keep.store(true); }

 private:
  std::string m_path;
  os::UniqueFd m_file;  // holds the lock
  std::atomic<bool> m_keep{false};
};

struct TakenQueue {
  std::shared_ptr<TakenQueueFile> file;  // shared by the queries made of its lines
  std::string content;  // at most kMaxQueueReadBytes of it
};

// Takes the queue at path for a resend: first the taken files that earlier runs left, then the queue file itself,
// renamed (atomically, so appends during the resend start a new file) to the first free taken name. A file that
// another running copy holds, or that cannot be opened now, stays for a later start; one whose reading fails is
// moved aside (".unreadable"), kept whole. Whatever is not a regular file at path is moved aside too, so the
// queue can be written again.
std::vector<TakenQueue> takeQueueFiles(const std::string& path);

}  // namespace Tracker
