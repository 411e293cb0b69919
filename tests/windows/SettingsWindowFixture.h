#pragma once

#include "WindowTestSupport.h"
#include "assets/catalog/CatCatalogStore.h"
#include "model/Clock.h"
#include "model/DozelModel.h"
#include "model/MemoryPreferences.h"
#include "windows/settings/SettingsView.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

// A settings window on a model with a manual clock, preferences in memory and a catalog in a
// temporary folder, shown on the offscreen platform.
class SettingsWindowFixture : public testing::Test {
protected:
    static constexpr Instant start = 1'000'000'000;

    void SetUp() override { makeModel(false); }

    void TearDown() override {
        view.reset();
        // The interface language is process-wide: back to the suite's English.
        if (model)
            model->selectLanguage(std::nullopt);
        model.reset();
    }

    // A model as after a first launch, on preferences of its own.
    void makeModel(bool demo) {
        view.reset();
        preferences = std::make_shared<MemoryPreferences>();
        model = std::make_unique<DozelModel>(
            preferences, demo, clock, std::nullopt,
            std::make_shared<CatCatalogStore>(folder.filePath(QStringLiteral("cats"))));
    }

    SettingsView& open() {
        view = std::make_unique<SettingsView>(
            *model, [this] { ++animalWindowRequests; }, [this] { ++catalogRequests; });
        view->show();
        view->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(view.get()));
        return *view;
    }

    // The window as it looks now, at one pixel per point.
    QImage capture() {
        QApplication::processEvents();
        return view->grab().toImage();
    }

    QTemporaryDir folder;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(start);
    std::shared_ptr<MemoryPreferences> preferences = std::make_shared<MemoryPreferences>();
    std::unique_ptr<DozelModel> model;
    std::unique_ptr<SettingsView> view;
    int animalWindowRequests = 0;
    int catalogRequests = 0;
};
