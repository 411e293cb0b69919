#pragma once

#include "core/DozelError.h"
#include "core/session/SessionSettings.h"
#include "model/Clock.h"
#include "model/DozelModel.h"

#include <QByteArray>
#include <QString>

#include <expected>
#include <functional>
#include <memory>
#include <optional>

// Ends the calling step with the first failure of a review step.
#define TRY(expression)                                                                            \
    if (auto result_ = (expression); !result_)                                                     \
        return std::unexpected(result_.error());

// What the review renderers share: their models on hand-set clocks, and turning the typed
// failures of the layers below into the one error every tool reports.
namespace ReviewModels {

// A model that writes no setting, keeps no animal unless given a store, shows the catalog cats
// and moves only when told.
struct Review {
    std::shared_ptr<ManualClock> clock;
    std::unique_ptr<DozelModel> model;
};
Review make(Instant start, bool demo = false,
            std::optional<QString> animalStorePath = std::nullopt);

DozelError failure(const char* domain, const QString& message);

std::expected<QByteArray, DozelError> readFile(const QString& path);

} // namespace ReviewModels
