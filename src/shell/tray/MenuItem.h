#pragma once

#include "shell/tray/ShellAction.h"

#include <QKeySequence>
#include <QString>

// One entry of a menu as a plain value: what the tray menu and the windows' menu are built from,
// and what their tests compare.
struct MenuItem {
    bool separator = false;
    QString text;
    ShellAction action = ShellAction::none;
    bool enabled = true;
    QKeySequence shortcut;

    static MenuItem line(QString text) {
        return {false, std::move(text), ShellAction::none, false, {}};
    }
    static MenuItem divider() { return {true, {}, ShellAction::none, true, {}}; }
    static MenuItem item(QString text, ShellAction action, QKeySequence shortcut = {},
                         bool enabled = true) {
        return {false, std::move(text), action, enabled, std::move(shortcut)};
    }

    bool operator==(const MenuItem&) const = default;
};
