#pragma once

#include <QByteArray>

// Keeps every library off standard error while the command-line modes run, which promise one
// line there: image decoders and the like print their own complaints (libpng its "libpng
// error: …" before it hands us the failure), and not through anything we could silence one by
// one. While a hold lives, descriptor 2 leads nowhere; our own line goes to the real standard
// error through `write`, and the sanitizers' reports (in checked builds) go there too.
class StandardErrorHold {
public:
    StandardErrorHold();
    ~StandardErrorHold();
    StandardErrorHold(const StandardErrorHold&) = delete;
    StandardErrorHold& operator=(const StandardErrorHold&) = delete;

    // Writes all of `bytes` to the real standard error, held or not; says whether they got out.
    static bool write(const QByteArray& bytes);

private:
    int saved = -1; // the real standard error while held
};
