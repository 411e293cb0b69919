#pragma once

#include <cstddef>

// Writes all `size` bytes at `data` to the descriptor `fd`, going on after short writes and
// interruptions by signals, which a single write(2) may end with on pipes, terminals and full
// disks alike. Answers 0, or the errno of the write that failed.
int writeAll(int fd, const char* data, std::size_t size);
