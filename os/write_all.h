#pragma once
#include <cstddef>
#include <sys/types.h>

namespace os {

// Writes all size bytes to fd, going on after short writes and interruptions. False (errno set) when a write
// fails or writes nothing; part of the data may have been written then.
bool writeAll(int fd, const void* data, size_t size);

// The call that writeAll writes with: write(2), or for tests one that fails as a full disk does (nullptr restores
// write(2)).
using WriteCall = ssize_t (*)(int fd, const void* data, size_t count);
void setWriteCallForTests(WriteCall call);

}  // namespace os
