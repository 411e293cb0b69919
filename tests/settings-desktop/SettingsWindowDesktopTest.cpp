/*
 * Drives the settings window with real clicks and keys on a desktop session, then checks both
 * sides of each step: what the model holds and what the widgets show. One test goes through
 * starting the focus timer, typing a length and choosing a language, and each step builds on the
 * state left by the one before. Input arrives asynchronously, so each click or key press is
 * followed by a wait for its effect before the next one is sent.
 */
#include "assets/catalog/CatCatalogStore.h"
#include "core/session/SessionSettings.h"
#include "desktop/DesktopTest.h"
#include "localization/L10n.h"
#include "model/Clock.h"
#include "model/DozelModel.h"
#include "model/MemoryPreferences.h"
#include "windows/settings/DurationComboBox.h"
#include "windows/settings/LanguagePicker.h"
#include "windows/settings/PreferencesColumn.h"
#include "windows/settings/SessionColumn.h"
#include "windows/settings/SettingsView.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using DesktopTest::session;
using DesktopTest::waitFor;

// Clicks the middle of a widget (or a rectangle in it) where the screen shows it.
bool click(QWidget* widget, std::optional<QRect> area = std::nullopt) {
    const QRect target = area.value_or(widget->rect());
    return DesktopTest::clickAt(widget->mapToGlobal(target.center()));
}

// Reads what the model wrote under its settings key, bypassing the model's own copy. Nothing
// stored gives nullopt.
std::optional<SessionSettings> storedSettings(const MemoryPreferences& preferences) {
    const auto data = preferences.data(QString::fromLatin1(DozelModel::settingsKey));
    return data ? SessionSettings::fromJson(*data) : std::nullopt;
}

TEST(SettingsWindowOnADesktop, AUserStartsFocusTypesALengthAndSwitchesTheLanguage) {
    QTemporaryDir folder;
    auto preferences = std::make_shared<MemoryPreferences>();
    DozelModel model(preferences, false, std::make_shared<SystemClock>(), std::nullopt,
                     std::make_shared<CatCatalogStore>(folder.filePath(QStringLiteral("cats"))));
    SettingsView view(model);
    view.setWindowTitle(QStringLiteral("Dozel"));
    view.show();
    // Typed keys go to the window that has the focus, so nothing is sent before this one is
    // active.
    ASSERT_TRUE(waitFor([&] { return view.isActiveWindow(); }));
    // The window manager frames and places the window; let the position settle.
    DesktopTest::settle(500);

    SessionColumn* sessionColumn = view.sessionColumn();
    PreferencesColumn* preferencesColumn = view.preferencesColumn();

    // "Start Focus".
    ASSERT_EQ(sessionColumn->primaryButton()->text(), QStringLiteral("Start Focus"));
    ASSERT_TRUE(click(sessionColumn->primaryButton()));
    ASSERT_TRUE(waitFor([&] { return model.machine().phase() == SessionPhase::working; }));
    EXPECT_TRUE(waitFor([&] { return sessionColumn->primaryButton()->text() == "Pause timer"; }));

    // A custom focus length, typed and confirmed with Enter, reaches the stored settings; the
    // timer keeps running.
    DurationComboBox* focusLength = preferencesColumn->focusLength();
    ASSERT_TRUE(click(focusLength->lineEdit()));
    ASSERT_TRUE(waitFor([&] { return focusLength->hasFocus(); }));
    // Selects the old text, so that the typed 42 replaces it instead of being added to it.
    ASSERT_TRUE(session->xdotool({"key", "ctrl+a"}));
    ASSERT_TRUE(session->xdotool({"type", "--delay", "50", "42"}));
    ASSERT_TRUE(waitFor([&] { return focusLength->lineEdit()->text() == "42"; }));
    ASSERT_TRUE(session->xdotool({"key", "Return"}));
    ASSERT_TRUE(waitFor([&] { return model.settings().workSeconds == 42 * 60; }));
    // A missing entry is compared as default settings, so it fails the check instead of
    // dereferencing an empty optional.
    EXPECT_EQ(storedSettings(*preferences).value_or(SessionSettings()).workSeconds, 42 * 60);
    EXPECT_EQ(focusLength->lineEdit()->text(), QStringLiteral("42 min"));
    EXPECT_EQ(model.machine().phase(), SessionPhase::working);

    // The language menu: open it, pick Deutsch.
    LanguagePicker* picker = preferencesColumn->languagePicker();
    ASSERT_TRUE(click(picker));
    ASSERT_TRUE(waitFor([&] { return picker->view()->isVisible(); }));
    DesktopTest::settle(300);
    QAbstractItemView* list = picker->view();
    const QModelIndex german =
        list->model()->index(LanguagePicker::indexOf(AppLanguage::german), 0);
    // Scrolling comes before visualRect(), which gives the row's place at the current scroll
    // position; a row out of view would be clicked outside the list.
    list->scrollTo(german);
    // The rectangle is in the viewport's coordinates, so the viewport, not the list, maps it to
    // the screen.
    ASSERT_TRUE(click(list->viewport(), list->visualRect(german)));
    ASSERT_TRUE(waitFor([&] { return model.languageOverride() == AppLanguage::german; }));
    EXPECT_EQ(sessionColumn->primaryButton()->text(), QStringLiteral("Timer pausieren"));
    EXPECT_EQ(focusLength->lineEdit()->text(), QStringLiteral("42 Min."));
    EXPECT_EQ(picker->currentText(), QStringLiteral("Deutsch"));

    model.selectLanguage(std::nullopt);
}

} // namespace
