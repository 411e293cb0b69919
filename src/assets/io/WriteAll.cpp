/*
 * Repeats write(2), stepping past the bytes each call accepted, until none remain or an error
 * other than EINTR ends it.
 */
#include "assets/io/WriteAll.h"

#include <cerrno>
#include <unistd.h>

int writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += written;
        size -= std::size_t(written);
    }
    return 0;
}
