#pragma once

#include "core/acceptance/AcceptanceCheck.h"
#include "core/acceptance/AcceptanceStatus.h"

#include <QString>

// The state of one check of an acceptance run and what it was recorded from.
struct AcceptanceResult {
    AcceptanceCheck check = AcceptanceCheck::typingFocus;
    AcceptanceStatus status = AcceptanceStatus::pending;
    QString evidence = QStringLiteral("not-tested");

    bool operator==(const AcceptanceResult&) const = default;
};
