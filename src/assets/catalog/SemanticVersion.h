#pragma once

#include <QString>

#include <optional>

// Dotted application versions ("1.2", "0.1.0") compared piece by piece as numbers.
namespace SemanticVersion {

// Whether `current` satisfies `minimum`; an absent or empty minimum is always satisfied.
// A piece that is not a base-10 number of 64 bits counts as 0, and a missing piece as 0.
bool supports(const std::optional<QString>& minimum, const QString& current);

} // namespace SemanticVersion
