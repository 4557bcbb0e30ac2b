#pragma once

#include "analytics/queue_lock_wait.h"
#include "os/unique_fd.h"

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Tracker {

// The offline queue "pFailedLogs.txt": one undelivered query a line.
constexpr const char* kQueueFileName = "pFailedLogs.txt";
// Nothing is appended once the file holds this many bytes.
constexpr std::size_t kQueueFileFullBytes = 51200;
// Lines read back longer than this are not sent.
constexpr std::size_t kMaxResendLineBytes = 2000;
// A file written by the client never holds more than this; anything beyond is not read.
constexpr std::size_t kMaxQueueReadBytes = kQueueFileFullBytes + kMaxResendLineBytes + 1;

// What became of a line handed to appendQueueLine.
enum class QueueAppend {
  Written,
  Full,    // the file holds kQueueFileFullBytes or more: the line is dropped, as the cap intends
  Failed,  // the file could not be opened or written (no descriptors, no permission, a full disk ...)
};

// Appends the text and a line feed unless the file already holds kQueueFileFullBytes or more. The text is
// produced by makeLine only once room is known, so a full file costs nothing. The whole append, from the size
// check through the write, holds the file's lock, the one a take holds while it moves the file away: so another
// copy of the game on the same data folder neither takes the file in the middle of an append nor appends while
// this one cuts back a failed line. The append waits for that lock as wait says, up to patience.
template <typename MakeLine>
QueueAppend appendQueueLine(const std::string& path, MakeLine makeLine, QueueLockWait& wait,
                            std::chrono::milliseconds patience = kQueueLockPatience);

// Whether a read-back line may be sent: printable ASCII without blanks, at most kMaxResendLineBytes.
bool isResendableLine(std::string_view line);

// The lines of a queue file's contents that may be sent again, in file order. Lines end at '\n'; an
// unterminated last line (an append cut short) is left out.
std::vector<std::string> parseQueueFile(std::string_view content);

// A line of a queue file that may be sent again, and where it starts in the file.
struct QueueLine {
  std::string text;
  std::size_t offset = 0;
};
// parseQueueFile, with where each line starts.
std::vector<QueueLine> parseQueueLines(std::string_view content);

namespace detail {
// Opens the file for appending and locks it; invalid when it cannot be opened, is no regular file, or stays
// locked at its name past patience (see QueueLockWait). A file that a take moved away while this open waited for
// its lock is left to the take: the open starts again at the name. size receives the bytes the file holds once
// locked.
os::UniqueFd openQueueForAppend(const std::string& path, QueueLockWait& wait, std::chrono::milliseconds patience,
                                off_t& size);
// Appends the text and a line feed. A write that fails part way (a full disk) is cut back to size, the length
// before it, so the next line appended does not join what was written of this one.
bool writeQueueLine(int fd, const std::string& text, off_t size);
}  // namespace detail

template <typename MakeLine>
QueueAppend appendQueueLine(const std::string& path, MakeLine makeLine, QueueLockWait& wait,
                            std::chrono::milliseconds patience) {
  off_t size = 0;
  os::UniqueFd file = detail::openQueueForAppend(path, wait, patience, size);
  if (!file.valid()) return QueueAppend::Failed;
  if (static_cast<unsigned long long>(size) >= kQueueFileFullBytes) return QueueAppend::Full;
  const bool written = detail::writeQueueLine(file.get(), makeLine(), size) && file.close();
  return written ? QueueAppend::Written : QueueAppend::Failed;
}

}  // namespace Tracker
