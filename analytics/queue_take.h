#pragma once

#include "analytics/taken_queue_file.h"

#include <memory>
#include <string>
#include <vector>

namespace Tracker {

// Takes the queue at path for a resend: first the taken files that earlier runs left, then the queue file itself,
// renamed (atomically, so appends during the resend start a new file) to the first free taken name. A file that
// another running copy holds, or that cannot be opened now, stays for a later start; one whose reading fails is
// moved aside (".unreadable"), kept whole. Whatever is not a regular file at path is moved aside too, so the
// queue can be written again. Each file holds at most kMaxQueueReadBytes of lines; the rest is not read.
std::vector<std::shared_ptr<TakenQueueFile>> takeQueueFiles(const std::string& path);

}  // namespace Tracker
