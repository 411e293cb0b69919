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
#include <QScrollArea>
#include <QScrollBar>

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

    // A row button takes clicks once no row has moved under the pointer for a moment.
    bool clickRowButton(QAbstractButton* button, const std::function<bool()>& done) {
        return waitFor([&] { return view->rowButtonsSettled(); }) && clickUntil(button, done);
    }

    std::size_t installedCount() const { return store->installedCats("0.1.0", "en").size(); }
};

TEST_F(CatalogWindowOnADesktop, APersonDownloadsUpdatesAndRemovesACat) {
    using Action = CatCatalogController::Action;
    serveCatalog({serveCat(QStringLiteral("tabby"), 1, {{"author", "Ana"}})});
    CatCatalogView& window = showWindow();
    ASSERT_NE(window.row("tabby"), nullptr);
    ASSERT_TRUE(clickRowButton(window.row("tabby")->actionButton(), [&] {
        return window.row("tabby")->shownAction() == Action::installed;
    }));
    EXPECT_EQ(model->installedCats().size(), 1u);
    EXPECT_TRUE(window.errorLine()->isHidden());

    // A newer version in the catalog: refresh, then update.
    serveCatalog({serveCat(QStringLiteral("tabby"), 2, {{"author", "Ana"}})});
    DesktopTest::settle(200);
    ASSERT_TRUE(clickUntil(window.refreshButton(),
                           [&] { return window.row("tabby")->shownAction() == Action::update; }));
    ASSERT_TRUE(clickRowButton(window.row("tabby")->actionButton(), [&] {
        return window.row("tabby")->shownAction() == Action::installed;
    }));
    EXPECT_EQ(store->installedCats("0.1.0", "en").at(0).contentVersion, 2);

    ASSERT_TRUE(clickRowButton(window.row("tabby")->removeButton(), [&] {
        return window.row("tabby")->shownAction() == Action::download;
    }));
    EXPECT_TRUE(model->installedCats().empty());
}

TEST_F(CatalogWindowOnADesktop, ABadChecksumIsRefusedAndALostServerShowsTheErrorLine) {
    QJsonObject tampered = serveCat(QStringLiteral("calico"), 1);
    tampered["sha256"] = QString(64, QLatin1Char('0'));
    serveCatalog({tampered});
    CatCatalogView& window = showWindow();
    ASSERT_TRUE(clickRowButton(window.row("calico")->actionButton(),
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

// Only a click on a cat's own Remove button removes it: not clicks on the scroll bar's arrows,
// also when the bar hides under the pointer, not the second click of a double click that lands
// on the next row's button, and not a key pressed after a removal.
TEST_F(CatalogWindowOnADesktop, OnlyARowsOwnRemoveButtonRemovesItsCat) {
    for (int i = 1; i <= 9; ++i)
        install(QStringLiteral("cat-%1").arg(i), 1);
    serveCatalog({});
    CatCatalogView& window = showWindow();
    ASSERT_EQ(window.rows().size(), 9u);
    auto* area = window.findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    QScrollBar* bar = area->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible()) << "nine cats overflow the list";
    // The middle of the bar's down arrow, the square at its bottom.
    const QPoint downArrow =
        bar->mapToGlobal(QPoint(bar->width() / 2, bar->height() - bar->width() / 2));
    const auto clickArrowSpot = [&](int times) {
        return session->xdotool({"mousemove", QString::number(downArrow.x()),
                                 QString::number(downArrow.y()), "click", "--repeat",
                                 QString::number(times), "--delay", "150", "1"});
    };

    ASSERT_TRUE(waitFor([&] { return window.rowButtonsSettled(); }));
    ASSERT_TRUE(clickArrowSpot(6));
    ASSERT_TRUE(waitFor([&] { return bar->value() > 0; }))
        << bar->value() << " of " << bar->maximum();
    DesktopTest::settle();
    EXPECT_EQ(installedCount(), 9u);

    // Fewer cats: the list fits, the bar hides, and clicks go on where it was, beside each row.
    const int barColumn = downArrow.x();
    for (int i = 1; i <= 6; ++i)
        window.controller().remove(QStringLiteral("cat-%1").arg(i));
    ASSERT_TRUE(waitFor([&] { return !bar->isVisible() && window.rows().size() == 3u; }));
    ASSERT_TRUE(waitFor([&] { return window.rowButtonsSettled(); }));
    ASSERT_TRUE(clickArrowSpot(3));
    for (CatalogRow* row : window.rows()) {
        const QPoint beside =
            row->removeButton()->mapToGlobal(row->removeButton()->rect().center());
        ASSERT_TRUE(session->xdotool(
            {"mousemove", QString::number(barColumn), QString::number(beside.y()), "click", "1"}));
    }
    DesktopTest::settle(600);
    EXPECT_EQ(installedCount(), 3u);

    // A click on the first row's Remove, and at once another: the next row has moved up under
    // the pointer, and that click was aimed at the row that went.
    ASSERT_NE(window.row(QStringLiteral("cat-7")), nullptr);
    QAbstractButton* first = window.row(QStringLiteral("cat-7"))->removeButton();
    const QPoint onFirst = first->mapToGlobal(first->rect().center());
    ASSERT_TRUE(DesktopTest::clickAt(onFirst));
    ASSERT_TRUE(waitFor([&] {
        const CatalogRow* next = window.row(QStringLiteral("cat-8"));
        return installedCount() == 2u && next &&
               next->removeButton()->rect().contains(next->removeButton()->mapFromGlobal(onFirst));
    }));
    ASSERT_TRUE(session->xdotool({"click", "1"}));
    DesktopTest::settle(600);
    EXPECT_EQ(installedCount(), 2u);
    EXPECT_EQ(window.row(QStringLiteral("cat-7")), nullptr);

    // Keys pressed after that removal go to no Remove button.
    for (const char* key : {"space", "Return"})
        ASSERT_TRUE(session->xdotool({"key", key}));
    DesktopTest::settle(600);
    EXPECT_EQ(installedCount(), 2u);

    // The keyboard still removes the cat whose Remove it chose, and only that one.
    ASSERT_NE(window.row(QStringLiteral("cat-8")), nullptr);
    QAbstractButton* chosen = window.row(QStringLiteral("cat-8"))->removeButton();
    for (int tab = 0; tab < 12 && !chosen->hasFocus(); ++tab) {
        QWidget* before = QApplication::focusWidget();
        ASSERT_TRUE(session->xdotool({"key", "Tab"}));
        waitFor([&] { return QApplication::focusWidget() != before; }, 3'000);
    }
    ASSERT_TRUE(chosen->hasFocus());
    ASSERT_TRUE(session->xdotool({"key", "space"}));
    ASSERT_TRUE(waitFor([&] { return installedCount() == 1u; }));
    EXPECT_EQ(window.row(QStringLiteral("cat-8")), nullptr);
    for (const char* key : {"space", "Return"})
        ASSERT_TRUE(session->xdotool({"key", key}));
    DesktopTest::settle(600);
    EXPECT_EQ(installedCount(), 1u);
}

} // namespace
