#include "analytics/queue_take.h"

#include "analytics/queue_file.h"
#include "os/atomic_file.h"
#include "os/file_lock.h"
#include "os/move_aside.h"
#include "os/read_file.h"
#include "os/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace Tracker {

namespace {

// How many taken files may wait at once (left by killed runs, or being sent by running copies).
constexpr int kMaxTakenFiles = 100;

std::string takenName(const std::string& path, int number) {
  return path + ".resend" + (number > 1 ? "-" + std::to_string(number) : std::string());
}

// Reads the taken file, locked and open as file, into taken. A file that cannot be read is kept whole rather than
// sent in part or lost.
void readTaken(const std::string& name, os::UniqueFd file, std::vector<std::shared_ptr<TakenQueueFile>>& taken) {
  std::string content;
  if (!os::readUpTo(file.get(), kMaxQueueReadBytes, content)) {
    os::moveAside(name);
    return;
  }
  taken.push_back(std::make_shared<TakenQueueFile>(name, std::move(file), parseQueueLines(content)));
}

// Opens and locks the regular file at name when no other open of it holds its lock; invalid otherwise. Open for
// writing too where it may be written, so the lines let go can be marked in it without another descriptor.
os::UniqueFd openUnlessHeld(const std::string& name) {
  os::UniqueFd file = os::openRegularFile(name, O_RDWR);
  if (!file.valid() && (errno == EACCES || errno == EPERM || errno == EROFS))
    file = os::openRegularFile(name, O_RDONLY);
  // The lock taken, the name is checked to still be the file: its holder may have removed it just before.
  if (file.valid() && (!os::lockUnlessHeld(file.get()) || !os::namesOpenFile(name, file.get())))
    return os::UniqueFd();
  return file;
}

}  // namespace

std::vector<std::shared_ptr<TakenQueueFile>> takeQueueFiles(const std::string& path) {
  std::vector<std::shared_ptr<TakenQueueFile>> taken;
  if (path.empty()) return taken;
  for (int number = 1; number <= kMaxTakenFiles; ++number) {
    const std::string name = takenName(path, number);
    os::UniqueFd file = openUnlessHeld(name);
    if (file.valid()) readTaken(name, std::move(file), taken);
  }

  struct stat info {};
  if (::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) os::moveAside(path);
  // Locked before the rename, so another start that takes at the same time leaves it alone.
  os::UniqueFd file = openUnlessHeld(path);
  if (!file.valid()) return taken;
  for (int number = 1; number <= kMaxTakenFiles; ++number) {
    const std::string name = takenName(path, number);
    if (os::renameWithoutReplacing(path, name)) {
      readTaken(name, std::move(file), taken);
      break;
    }
    if (errno != EEXIST) break;
  }
  return taken;
}

}  // namespace Tracker
