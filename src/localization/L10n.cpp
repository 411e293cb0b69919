#include "localization/L10n.h"

namespace L10n {

// Placeholder until the language tables land: every text reads as its key.
QString text(const QString& key) { return key; }

} // namespace L10n
