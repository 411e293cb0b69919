#pragma once

#include "model/PreferencesFailure.h"

#include <QString>

// Why the settings of this run do not reach the disk: the stored file could not be read (so the
// defaults are in use and nothing is written over it), or the last write failed. Kept as the
// failure rather than as text, so the text follows the interface language.
struct SettingsProblem {
    enum class Kind { unreadable, unsaved };
    Kind kind = Kind::unsaved;
    PreferencesFailure failure;

    // The message for the settings window, in the current interface language.
    QString text() const;

    bool operator==(const SettingsProblem&) const = default;
};
