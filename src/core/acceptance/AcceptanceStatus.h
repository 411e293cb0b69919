#pragma once

#include <QString>

#include <optional>

// The state of one acceptance check.
enum class AcceptanceStatus {
    pending,
    passed,
    failed,
};

QString toRaw(AcceptanceStatus status);
std::optional<AcceptanceStatus> acceptanceStatusFromRaw(const QString& raw);
