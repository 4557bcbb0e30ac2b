#pragma once
#include <cstddef>
#include <string>
#include <sys/types.h>

namespace os {

// Reads from fd's position into bytes until count bytes are in or the file ends. An interrupted read is
// retried; any other failing read makes the whole read fail (false, bytes empty), so a failing disk is never
// taken for the file's end.
bool readUpTo(int fd, size_t count, std::string& bytes);

// The call readUpTo reads with: read(2), or for tests one that fails where they want it to (nullptr
// restores read(2)).
using ReadCall = ssize_t (*)(int fd, void* buffer, size_t count);
void setReadCallForTests(ReadCall call);

}  // namespace os
