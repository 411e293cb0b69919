#include "desktop/DesktopTest.h"
#include "localization/L10n.h"
#include "windows/AnimalWindowFixture.h"
#include "windows/CatalogWindowFixture.h"
#include "windows/animal/AnimalPhotoControls.h"
#include "windows/animal/PaperSegmentedPicker.h"
#include "windows/catalog/CatCatalogView.h"
#include "windows/kit/DialogFileChooser.h"
#include "windows/kit/NoticeNote.h"

#include <QAbstractButton>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

using DesktopTest::session;
using DesktopTest::waitFor;

// Clicks the middle of a widget where the screen shows it.
bool click(QWidget* widget) {
    return DesktopTest::clickAt(widget->mapToGlobal(widget->rect().center()));
}

// Clicks a widget until what the click should do has happened: on a loaded machine a window
// that has just changed its layout may still be moving its controls when the first click lands.
bool clickUntil(QWidget* widget, const std::function<bool()>& done) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        DesktopTest::settle(200);
        if (!click(widget))
            return false;
        if (waitFor(done, 6'000))
            return true;
    }
    return false;
}

class AnimalWindowOnADesktop : public AnimalWindowFixture {
protected:
    AnimalSettingsView& showWindow() {
        AnimalSettingsView& window = open();
        window.setWindowTitle(QStringLiteral("Dozel · Animal & Photos"));
        EXPECT_TRUE(waitFor([&] { return window.isActiveWindow(); }));
        // The window manager frames and places the window; let the position settle.
        DesktopTest::settle(500);
        return window;
    }
};

TEST_F(AnimalWindowOnADesktop, APersonImportsAPhotoCutsItOutSwitchesToAPackAndRestoresTheCat) {
    AnimalSettingsView& window = showWindow();
    const QString photoPath = folder.filePath(QStringLiteral("pet.png"));
    {
        QFile file(photoPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(photoPNG(false));
    }

    // "Import Photo…" opens the file dialog without blocking; the person types the path.
    ASSERT_TRUE(click(window.photoImportButton()));
    ASSERT_TRUE(waitFor([&] {
        return window.fileChooser()->openDialog() &&
               window.fileChooser()->openDialog()->isVisible();
    }));
    EXPECT_TRUE(model->importingAnimal());
    EXPECT_EQ(window.photoImportButton()->text(), "Importing…");
    EXPECT_FALSE(window.packImportButton()->isEnabled());
    QFileDialog* dialog = window.fileChooser()->openDialog();
    ASSERT_TRUE(waitFor([&] { return dialog->isActiveWindow(); }));
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    ASSERT_TRUE(waitFor([&] { return name->hasFocus(); }));
    ASSERT_TRUE(session->xdotool({"type", "--delay", "10", photoPath}));
    ASSERT_TRUE(waitFor([&] { return name->text() == photoPath; }));
    ASSERT_TRUE(session->xdotool({"key", "Return"}));
    ASSERT_TRUE(waitFor([&] { return model->originalAnimalPhoto().has_value(); }));
    ASSERT_TRUE(waitFor([&] { return !model->importingAnimal(); }));
    EXPECT_TRUE(model->animalSource().isPhoto());
    AnimalPhotoControls* photo = window.photoControls();
    ASSERT_TRUE(waitFor([&] { return photo->isVisible() && photo->cutoutButton()->isVisible(); }));
    DesktopTest::settle(200);

    // "Remove background" starts the cutout; "Cancel cutout" stops it and keeps the photo.
    photo->setCutoutProcessor(pendingCutout());
    ASSERT_TRUE(clickUntil(photo->cutoutButton(), [&] { return model->removingBackground(); }));
    ASSERT_TRUE(waitFor([&] { return photo->cancelButton()->isVisible(); }));
    EXPECT_FALSE(window.photoImportButton()->isEnabled());
    EXPECT_FALSE(photo->effectPicker()->chipButtons()[0]->isEnabled());
    DesktopTest::settle(200);
    ASSERT_TRUE(clickUntil(photo->cancelButton(), [&] { return !model->removingBackground(); }));
    EXPECT_FALSE(model->cutoutAnimalPhoto());
    EXPECT_TRUE(model->animalSource().isPhoto());
    ASSERT_TRUE(waitFor([&] { return photo->cutoutButton()->isVisible(); }));

    // An imported pack of the person's own; the source row switches between it and the photo.
    auto pack = AnimationPack::load(
        QStringLiteral(DOZEL_SOURCE_DIR "/assets/animations/ginger-pajama-full"));
    ASSERT_TRUE(pack);
    AnimationArchive archive = pack->archive();
    archive.manifest.name = QStringLiteral("Tabby at noon");
    model->importAnimationPack(*AnimationPack::decode(archive));
    ASSERT_TRUE(model->animalSource().isImportedAnimation());
    ASSERT_TRUE(waitFor([&] { return window.sourceRow()->isVisible(); }));
    DesktopTest::settle(200);
    ASSERT_TRUE(clickUntil(window.sourcePicker()->chipButtons()[0],
                           [&] { return model->animalSource().isPhoto(); }));
    EXPECT_EQ(window.captionText(), "Current: your local photo");
    DesktopTest::settle(200);
    ASSERT_TRUE(clickUntil(window.sourcePicker()->chipButtons()[1],
                           [&] { return model->animalSource().isImportedAnimation(); }));
    EXPECT_EQ(window.captionText(), "Current animation: Tabby at noon");

    // "Restore Default Cat" drops the photo and the pack.
    DesktopTest::settle(200);
    ASSERT_TRUE(clickUntil(window.restoreButton(), [&] {
        return model->animalSource() == AnimalSource::builtIn(BuiltinCat::gingerPajama);
    }));
    EXPECT_FALSE(model->originalAnimalPhoto());
    EXPECT_FALSE(model->importedPack());
    ASSERT_TRUE(waitFor([&] { return !window.restoreButton()->isEnabled(); }));
    EXPECT_FALSE(window.photoControls()->isVisible());
}

TEST_F(AnimalWindowOnADesktop, DuringABreakClicksChangeNothing) {
    AnimalSettingsView& window = showWindow();
    model->importAnimalData(photoPNG(true));
    model->callCat();
    DesktopTest::settle(300);
    ASSERT_TRUE(window.notice()->isVisible());
    ASSERT_TRUE(click(window.photoControls()->effectPicker()->chipButtons()[0]));
    ASSERT_TRUE(click(window.restoreButton()));
    ASSERT_TRUE(click(window.photoImportButton()));
    DesktopTest::settle(500);
    EXPECT_EQ(model->photoEffect(), PhotoEffect::breathe);
    EXPECT_TRUE(model->animalSource().isPhoto());
    EXPECT_FALSE(model->importingAnimal());
    EXPECT_EQ(window.fileChooser()->openDialog(), nullptr);
    model->stop();
}

class CatalogWindowOnADesktop : public CatalogWindowFixture, public testing::Test {
protected:
    CatCatalogView& showWindow() {
        CatCatalogView& window = open();
        window.setWindowTitle(QStringLiteral("Dozel · Cat catalog"));
        EXPECT_TRUE(waitFor([&] { return window.isActiveWindow(); }));
        DesktopTest::settle(500);
        EXPECT_TRUE(refreshed());
        return window;
    }
};

TEST_F(CatalogWindowOnADesktop, APersonDownloadsUpdatesAndRemovesACat) {
    using Action = CatCatalogController::Action;
    serveCatalog({serveCat(QStringLiteral("tabby"), 1, {{"author", "Ana"}})});
    CatCatalogView& window = showWindow();
    ASSERT_NE(window.row("tabby"), nullptr);
    ASSERT_TRUE(clickUntil(window.row("tabby")->actionButton(), [&] {
        return window.row("tabby")->shownAction() == Action::installed;
    }));
    EXPECT_EQ(model->installedCats().size(), 1u);
    EXPECT_TRUE(window.errorLine()->isHidden());

    // A newer version in the catalog: refresh, then update.
    serveCatalog({serveCat(QStringLiteral("tabby"), 2, {{"author", "Ana"}})});
    DesktopTest::settle(200);
    ASSERT_TRUE(clickUntil(window.refreshButton(),
                           [&] { return window.row("tabby")->shownAction() == Action::update; }));
    DesktopTest::settle(200);
    ASSERT_TRUE(clickUntil(window.row("tabby")->actionButton(), [&] {
        return window.row("tabby")->shownAction() == Action::installed;
    }));
    EXPECT_EQ(store->installedCats("0.1.0", "en").at(0).contentVersion, 2);

    DesktopTest::settle(200);
    ASSERT_TRUE(clickUntil(window.row("tabby")->removeButton(),
                           [&] { return window.row("tabby")->shownAction() == Action::download; }));
    EXPECT_TRUE(model->installedCats().empty());
}

TEST_F(CatalogWindowOnADesktop, ABadChecksumIsRefusedAndALostServerShowsTheErrorLine) {
    QJsonObject tampered = serveCat(QStringLiteral("calico"), 1);
    tampered["sha256"] = QString(64, QLatin1Char('0'));
    serveCatalog({tampered});
    CatCatalogView& window = showWindow();
    ASSERT_TRUE(clickUntil(window.row("calico")->actionButton(),
                           [&] { return !window.errorLine()->isHidden(); }));
    EXPECT_TRUE(window.errorLine()->text().startsWith("Operation failed: "))
        << window.errorLine()->text().toStdString();
    EXPECT_TRUE(store->installedCats("0.1.0", "en").empty());
    EXPECT_EQ(window.row("calico")->shownAction(), CatCatalogController::Action::download);
    const QString refused = window.errorLine()->text();

    // The server goes away: the next refresh fails, the entries stay.
    server.reset();
    DesktopTest::settle(200);
    ASSERT_TRUE(click(window.refreshButton()));
    ASSERT_TRUE(waitFor([&] {
        return !window.controller().refreshing() && window.errorLine()->text() != refused;
    }));
    EXPECT_TRUE(window.errorLine()->text().startsWith("Operation failed: "));
    EXPECT_NE(window.row("calico"), nullptr);
}

} // namespace
