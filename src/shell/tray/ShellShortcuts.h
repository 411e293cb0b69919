#pragma once

#include <QKeySequence>

// The key equivalents of the application's commands, with Ctrl where the desktop it was first
// made for uses Command.
namespace ShellShortcuts {

inline QKeySequence settings() {
    return QKeySequence(Qt::CTRL | Qt::Key_Comma);
}
inline QKeySequence sendCatBack() {
    return QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_D);
}
inline QKeySequence hide() {
    return QKeySequence(Qt::CTRL | Qt::Key_H);
}
inline QKeySequence quit() {
    return QKeySequence(Qt::CTRL | Qt::Key_Q);
}

} // namespace ShellShortcuts
