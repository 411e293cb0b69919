/*
 * Builds the models the review renderers drive and reports their simple failures. The model and
 * the returned Review share one clock, so moving the clock through the Review moves the model's
 * time as well.
 */
#include "tools/render/ReviewModels.h"

#include "assets/catalog/CatCatalogStore.h"
#include "assets/selection/AnimalStore.h"

#include <QFile>

namespace ReviewModels {

Review make(Instant start, bool demo, std::optional<QString> animalStorePath) {
    auto clock = std::make_shared<ManualClock>(start);
    // Without a path this stays empty, and the model is handed no animal store.
    std::optional<AnimalStore> store;
    if (animalStorePath)
        store.emplace(*animalStorePath);
    auto model = std::make_unique<DozelModel>(nullptr, demo, clock, std::move(store),
                                              CatCatalogStore::standard());
    // A review run is silent: petting a pack's animal would otherwise purr through the speakers.
    model->setPurrPlayerFactory([](const QByteArray&) { return nullptr; });
    return {std::move(clock), std::move(model)};
}

// The code is 1 for every such failure; domain and message tell them apart.
DozelError failure(const char* domain, const QString& message) {
    return {QString::fromLatin1(domain), 1, message};
}

std::expected<QByteArray, DozelError> readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::unexpected(
            failure("Dozel.Files", path + QStringLiteral(": ") + file.errorString()));
    return file.readAll();
}

} // namespace ReviewModels
