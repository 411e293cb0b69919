#pragma once

// Drives a DozelModel headlessly: a manual clock, preferences in memory, a catalog store and an
// animal store in a temporary folder, a purr player that only counts, an open panel the test
// answers, and slow work the test finishes by hand.

#include "assets/pack/AnimationPack.h"
#include "assets/photo/AnimalPhoto.h"
#include "model/Clock.h"
#include "model/DozelModel.h"
#include "model/FileChooser.h"
#include "model/MemoryPreferences.h"
#include "platform/PurrPlayer.h"
#include "support/WaitFor.h"

#include <QCoreApplication>
#include <QImage>
#include <QPromise>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

namespace ModelTest {

// A whole number of seconds well inside the range of exact sums with small offsets.
inline constexpr Instant startInstant = 1'000'000'000;

using TestWait::waitFor;

// Runs the event loop briefly, for checks that something does NOT happen.
inline void settle() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

struct PurrLog {
    int made = 0;
    int plays = 0;
    int stops = 0;
    bool playing = false;
};

class CountingPurrPlayer final : public PurrPlayer {
public:
    explicit CountingPurrPlayer(std::shared_ptr<PurrLog> log)
        : log(std::move(log)) {}
    bool isPlaying() const override { return log->playing; }
    void play() override {
        ++log->plays;
        log->playing = true;
    }
    void stop() override {
        ++log->stops;
        log->playing = false;
    }

private:
    std::shared_ptr<PurrLog> log;
};

// The open panel: remembers the request and lets the test answer it.
class AnsweringChooser final : public FileChooser {
public:
    void choose(const FileChooserRequest& request,
                std::function<void(std::optional<QString>)> done) override {
        lastRequest = request;
        pending = std::move(done);
    }
    void answer(std::optional<QString> path) {
        auto done = std::move(pending);
        pending = nullptr;
        done(std::move(path));
    }

    FileChooserRequest lastRequest;
    std::function<void(std::optional<QString>)> pending;
};

// Slow work whose results the test hands over when it wants.
template <class Result, class Argument>
class PendingWork {
public:
    std::function<QFuture<Result>(const Argument&)> worker() {
        return [this](const Argument&) {
            auto promise = std::make_shared<QPromise<Result>>();
            promise->start();
            promises.push_back(promise);
            return promise->future();
        };
    }
    void finish(std::size_t index, Result result) {
        promises.at(index)->addResult(std::move(result));
        promises.at(index)->finish();
    }
    std::size_t started() const { return promises.size(); }

private:
    std::vector<std::shared_ptr<QPromise<Result>>> promises;
};

// A model on a manual clock with its collaborators in a temporary folder.
class Harness {
public:
    explicit Harness(bool withStore = false) { build(withStore); }

    void build(bool withStore, bool demo = false) {
        model.reset();
        std::optional<AnimalStore> store;
        if (withStore)
            store = AnimalStore(storePath());
        model = std::make_unique<DozelModel>(preferences, demo, clock, store, catalog);
        model->setPurrPlayerFactory([log = purrs](const QByteArray&) {
            ++log->made;
            return std::make_unique<CountingPurrPlayer>(log);
        });
        model->setFileChooser(chooser);
        QObject::connect(model.get(), &DozelModel::phaseDidChange,
                         [this](SessionPhase phase) { phases.push_back(phase); });
        QObject::connect(
            model.get(), &DozelModel::interactionDidOccur,
            [this](DozelInteraction interaction) { interactions.push_back(interaction); });
    }

    QString storePath() const { return folder.filePath(QStringLiteral("data/animal.json")); }
    QString path(const QString& name) const { return folder.filePath(name); }

    // Three samples 50 ms apart, 15 points each, end in a purr at the clock's instant.
    void purrNow() {
        const Instant at = clock->now();
        clock->set(at - 0.1);
        model->samplePointer(100, 100, true);
        clock->set(at - 0.05);
        model->samplePointer(115, 100, true);
        clock->set(at);
        model->samplePointer(130, 100, true);
    }

    QTemporaryDir folder;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(startInstant);
    std::shared_ptr<MemoryPreferences> preferences = std::make_shared<MemoryPreferences>();
    std::shared_ptr<CatCatalogStore> catalog =
        std::make_shared<CatCatalogStore>(folder.filePath(QStringLiteral("cats")));
    std::shared_ptr<PurrLog> purrs = std::make_shared<PurrLog>();
    std::shared_ptr<AnsweringChooser> chooser = std::make_shared<AnsweringChooser>();
    std::unique_ptr<DozelModel> model;
    std::vector<SessionPhase> phases;
    std::vector<DozelInteraction> interactions;
};

// An image whose alpha the test chooses per pixel.
QImage imageWithAlpha(int width, int height, const std::function<int(int x, int y)>& alpha);

// PNG bytes of an image.
QByteArray pngBytes(const QImage& image);

// A decoded photo of that image.
AnimalPhoto photoOf(const QImage& image);

// An opaque photo of the given size.
AnimalPhoto opaquePhoto(int width = 64, int height = 48);

// A cut-out version: the same size with a transparent border.
AnimalPhoto cutoutOf(int width = 64, int height = 48);

struct PackSpec {
    double fps = 10;
    int entryFrames = 0;
    int sleepFrames = 2;
    int petFrames = 0;
    int clickFrames = 0;
    int leaveFrames = 0;
    QString name = QStringLiteral("Fixture pack");
    std::optional<QString> id;
    std::optional<qint64> contentVersion;
};

// Writes a pack folder: 100 by 55 frames, opaque only in the rectangle (40, 20, 20, 15).
void writePackFolder(const QString& folder, const PackSpec& spec);

// Loads such a pack from a fresh folder inside `parent`.
AnimationPack makePack(const QString& parent, const PackSpec& spec = {});

} // namespace ModelTest
