/*
 * Builds the message shown for a pack failure, whichever error type the variant holds.
 */
#include "assets/pack/PackError.h"

#include "localization/L10n.h"

QString PackError::description() const {
    return L10n::text("动画素材包无效：{0}").replace(QStringLiteral("{0}"), reason);
}

QString describe(const PackLoadError& error) {
    return std::visit([](const auto& failure) { return failure.description(); }, error);
}
