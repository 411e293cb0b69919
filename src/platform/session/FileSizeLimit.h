#pragma once

// A file-size limit (`ulimit -f`) kills a process with SIGXFSZ the moment a write would pass it,
// which would leave a temporary file half written and the change unsaved without a word.
// Ignoring the signal makes that write fail with EFBIG instead, which every save reports and
// cleans up after like a full disk.
namespace FileSizeLimit {

// For the whole process, before anything writes a file.
void failWritesInsteadOfDying();

} // namespace FileSizeLimit
