/*
 * Swaps descriptor 2 for /dev/null during a hold and puts the original back afterwards. The
 * descriptor that leads to the real standard error is kept process-wide, so write needs no
 * instance.
 */
#include "cli/StandardErrorHold.h"

#include "assets/io/WriteAll.h"

#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

int realStandardError = STDERR_FILENO;

void reportSanitizerFindingsTo(int fd) {
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_report_fd(reinterpret_cast<void*>(std::intptr_t(fd)));
#else
    (void)fd;
#endif
}

} // namespace

StandardErrorHold::StandardErrorHold() {
    // Text buffered before the hold must leave while descriptor 2 still leads to the real standard
    // error.
    std::fflush(stderr);
    // Without a standard error to begin with there is nothing to keep libraries off.
    saved = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    if (saved < 0) {
        return;
    }
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere < 0 || ::dup2(nowhere, STDERR_FILENO) < 0) {
        if (nowhere >= 0) {
            ::close(nowhere);
        }
        ::close(saved);
        // If the swap fails, -1 marks the hold as inactive, so the destructor restores nothing and
        // output goes on as before.
        saved = -1;
        return;
    }
    ::close(nowhere);
    realStandardError = saved;
    reportSanitizerFindingsTo(saved);
}

StandardErrorHold::~StandardErrorHold() {
    if (saved < 0) {
        return;
    }
    // Flushed before the descriptor is restored, so that text buffered during the hold does not
    // surface afterwards.
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    realStandardError = STDERR_FILENO;
    reportSanitizerFindingsTo(STDERR_FILENO);
}

bool StandardErrorHold::write(const QByteArray& bytes) {
    return writeAll(realStandardError, bytes.constData(), std::size_t(bytes.size())) == 0;
}
