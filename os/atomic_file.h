#pragma once
#include <cstddef>
#include <string>
#include <sys/types.h>

namespace os {

// Replaces the file at path with exactly size bytes: written to a new temporary file (0600, never through a
// symlink) in the same folder, flushed to disk, then renamed over path. A crash or a full disk leaves either
// the old file or the new one, never a truncated one. The temporary file is locked (flock) from its creation
// until the rename. False (and path untouched) on any failure.
bool writeFileAtomically(const std::string& path, const void* data, size_t size);

// Renames from to `to` only when nothing is named `to` yet; false otherwise (errno EEXIST when taken).
bool renameWithoutReplacing(const std::string& from, const std::string& to);

// Removes what writes of ended processes left in folder: regular files named like writeFileAtomically's
// temporary files that no writer holds locked. Files being written stay, whichever process writes them (this
// one, or one whose pids this process cannot see). Where the file system refuses locks, a temporary file is
// taken as left over once nothing has written to it for an hour.
void removeLeftoverTemporaryFiles(const std::string& folder);

}  // namespace os
