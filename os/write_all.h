#pragma once
#include <cstddef>
#include <sys/types.h>

namespace os {

// Writes all size bytes to fd, going on after short writes and interruptions. False (errno set) when a write
// fails or writes nothing; part of the data may have been written then.
bool writeAll(int fd, const void* data, size_t size);

// writeAll to a file whose end is at length: when the write fails, the file is cut back to length, so nothing of
// the failed write stays behind (errno stays that of the write).
bool writeAllOrCutBack(int fd, const void* data, size_t size, off_t length);

// The call that writeAll writes with: write(2), or for tests one that fails as a full disk does (nullptr restores
// write(2)).
using WriteCall = ssize_t (*)(int fd, const void* data, size_t count);
void setWriteCallForTests(WriteCall call);

}  // namespace os
