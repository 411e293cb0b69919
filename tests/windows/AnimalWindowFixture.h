#pragma once

#include "WindowTestSupport.h"
#include "assets/catalog/CatCatalogStore.h"
#include "assets/pack/AnimationPack.h"
#include "assets/selection/AnimalStore.h"
#include "model/Clock.h"
#include "model/DozelModel.h"
#include "model/MemoryPreferences.h"
#include "support/TestImages.h"
#include "support/WaitFor.h"
#include "windows/animal/AnimalSettingsView.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPromise>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

using TestWait::waitFor;

// An animal window on a model with a manual clock, its own selection file and catalog folder,
// shown on the offscreen platform.
class AnimalWindowFixture : public testing::Test {
protected:
    static constexpr Instant start = 1'000'000'000;

    void SetUp() override {
        model = std::make_unique<DozelModel>(
            std::make_shared<MemoryPreferences>(), false, clock,
            AnimalStore(folder.filePath(QStringLiteral("animal.json"))),
            std::make_shared<CatCatalogStore>(folder.filePath(QStringLiteral("cats"))));
    }

    void TearDown() override {
        view.reset();
        if (model)
            model->selectLanguage(std::nullopt);
        model.reset();
    }

    AnimalSettingsView& open(bool backgroundRemovalSupported = true) {
        view = std::make_unique<AnimalSettingsView>(*model, backgroundRemovalSupported);
        view->show();
        QApplication::processEvents();
        return *view;
    }

    // A photo of an orange animal on a green ground, or on nothing.
    static QByteArray photoPNG(bool transparent) {
        QImage image(480, 320, QImage::Format_ARGB32_Premultiplied);
        image.fill(transparent ? QColor(Qt::transparent) : QColor(70, 150, 80));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(230, 140, 60));
        painter.drawEllipse(QRectF(120, 110, 220, 150));
        painter.drawEllipse(QRectF(290, 60, 110, 110));
        painter.end();
        return TestImages::encode(image);
    }

    // Imports the default cat's pack under another name, as a pack of the user's own; false
    // when the pack does not load.
    bool importRenamedPack() {
        const auto pack = AnimationPack::load(
            QStringLiteral(DOZEL_SOURCE_DIR "/assets/animations/ginger-pajama-full"));
        if (!pack)
            return false;
        AnimationArchive archive = pack->archive();
        archive.manifest.name = QStringLiteral("Tabby at noon");
        model->importAnimationPack(*AnimationPack::decode(archive));
        return true;
    }

    // A cutout that never ends by itself: the test finishes or drops it.
    CutoutProcessor pendingCutout() {
        return [this](const AnimalPhoto&) {
            cutout = std::make_shared<QPromise<PhotoResult>>();
            cutout->start();
            return cutout->future();
        };
    }

    // A cutout that succeeds at once with the transparent photo.
    static CutoutProcessor instantCutout() {
        return [](const AnimalPhoto&) {
            QPromise<PhotoResult> promise;
            promise.start();
            promise.addResult(PhotoResult(*AnimalPhoto::decode(photoPNG(true))));
            promise.finish();
            return promise.future();
        };
    }

    QTemporaryDir folder;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(start);
    std::unique_ptr<DozelModel> model;
    std::unique_ptr<AnimalSettingsView> view;
    std::shared_ptr<QPromise<PhotoResult>> cutout;
};
