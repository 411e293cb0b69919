#pragma once

#include "core/AcceptanceCheck.h"
#include "core/AcceptanceStatus.h"

#include <QString>

// The state of one check of an acceptance run and what it was recorded from.
struct AcceptanceResult {
    AcceptanceCheck check = AcceptanceCheck::typingFocus;
    AcceptanceStatus status = AcceptanceStatus::pending;
    QString evidence = QStringLiteral("not-tested");

    bool operator==(const AcceptanceResult&) const = default;
};
