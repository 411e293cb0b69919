/*
 * Changes the signal's disposition for the whole process; programs started later inherit it.
 */
#include "platform/session/FileSizeLimit.h"

#include <csignal>

namespace FileSizeLimit {

void failWritesInsteadOfDying() {
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace FileSizeLimit
