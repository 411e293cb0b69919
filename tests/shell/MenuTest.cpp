/*
 * Compares the entries of the status menu and the main menu with lists written out by hand. Both
 * menus are first reduced by shown() to the plain values of Shown, which can be compared and
 * printed. The status menu tests drive one DozelModel through its phases and rebuild the menu
 * after each step, so the order of the model calls matters: each expected list depends on the
 * phase the earlier calls left behind. The main menu is built without a model.
 */
#include "assets/catalog/CatCatalogStore.h"
#include "model/Clock.h"
#include "model/DozelModel.h"
#include "shell/tray/MainMenu.h"
#include "shell/tray/ShellShortcuts.h"
#include "shell/tray/StatusMenu.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// What a person sees of one entry: its text, whether it can be chosen and its shortcut.
struct Shown {
    QString text;
    ShellAction action = ShellAction::none;
    bool enabled = true;
    QKeySequence shortcut;

    // All four members count, so an entry with the right text but a wrong shortcut or enabled
    // state is a mismatch.
    bool operator==(const Shown&) const = default;
};

std::vector<Shown> shown(const std::vector<MenuItem>& items) {
    std::vector<Shown> result;
    for (const MenuItem& item : items) {
        // Separators get one fixed form whatever else the item holds, so that they compare equal
        // to divider.
        result.push_back(item.separator
                             ? Shown{QStringLiteral("---"), ShellAction::none, true, {}}
                             : Shown{item.text, item.action, item.enabled, item.shortcut});
    }
    return result;
}

// GoogleTest finds this by its name and argument type and uses it to print entries when a
// comparison fails.
void PrintTo(const Shown& item, std::ostream* out) {
    *out << item.text.toStdString() << " [" << int(item.action) << (item.enabled ? " on " : " off ")
         << item.shortcut.toString().toStdString() << "]";
}

class StatusMenuTest : public testing::Test {
protected:
    StatusMenuTest()
        : clock(std::make_shared<ManualClock>(1'000'000'000))
        , model(nullptr, true, clock, std::nullopt,
                std::make_shared<CatCatalogStore>(folder.filePath(QStringLiteral("cats")))) {}

    void breakIsComplete() {
        SessionSettings settings = model.settings();
        settings.completeBreak = true;
        model.setSettings(settings);
    }

    // The order of these members matters: the constructor passes the clock and a path inside the
    // folder to the model, so both must exist first. On destruction the model goes before the
    // folder is removed.
    QTemporaryDir folder;
    std::shared_ptr<ManualClock> clock;
    DozelModel model;
};

const Shown divider{QStringLiteral("---"), ShellAction::none, true, {}};

TEST_F(StatusMenuTest, HoldsTheCommandsOfEachPhase) {
    // A lambda rather than a constant, because the title and the countdown have to be read again
    // from the model after each change of phase.
    const auto line = [this] {
        return Shown{model.phaseTitle() + QStringLiteral(" · ") + model.countdown(),
                     ShellAction::none,
                     false,
                     {}};
    };
    const std::vector<Shown> windows{
        {QStringLiteral("Open Settings…"), ShellAction::showSettings, true,
         ShellShortcuts::settings()},
        {QStringLiteral("Animal & Photos…"), ShellAction::showAnimalSettings, true, {}},
        {QStringLiteral("Official cat catalog"), ShellAction::showCatCatalog, true, {}},
    };
    const Shown call{QStringLiteral("Call the cat now"), ShellAction::callCat, true, {}};
    const Shown callOff{QStringLiteral("Call the cat now"), ShellAction::callCat, false, {}};
    const Shown stop{QStringLiteral("Stop this round"), ShellAction::stop, true, {}};
    const Shown quit{QStringLiteral("Quit Dozel"), ShellAction::quit, true, ShellShortcuts::quit()};
    // Puts the entries of one phase between the parts that stay the same. When idle this gives the
    // phase line, a divider, the three windows, Start Focus, the call, a divider and Quit.
    const auto menu = [&](std::vector<Shown> middle) {
        std::vector<Shown> all{line(), divider};
        all.insert(all.end(), windows.begin(), windows.end());
        all.insert(all.end(), middle.begin(), middle.end());
        all.push_back(divider);
        all.push_back(quit);
        return all;
    };

    EXPECT_EQ(shown(StatusMenu::items(model)),
              menu({{QStringLiteral("Start Focus"), ShellAction::start, true, {}}, call}))
        << "idle: no stop item";
    model.start();
    EXPECT_EQ(shown(StatusMenu::items(model)),
              menu({{QStringLiteral("Pause timer"), ShellAction::pause, true, {}}, call, stop}));
    model.pause();
    EXPECT_EQ(shown(StatusMenu::items(model)),
              menu({{QStringLiteral("Resume"), ShellAction::resume, true, {}}, call, stop}));
    model.resume();
    model.callCat();
    const Shown sendBack{QStringLiteral("Send the cat back"), ShellAction::dismiss, true,
                         ShellShortcuts::sendCatBack()};
    EXPECT_EQ(shown(StatusMenu::items(model)), menu({sendBack, callOff, stop})) << "resting";
    model.dismiss();
    // Makes sure dismiss() has led to the leaving phase and not straight past it, since the menu
    // below is the one for that phase.
    ASSERT_EQ(model.machine().phase(), SessionPhase::leaving);
    EXPECT_EQ(shown(StatusMenu::items(model)), menu({callOff, stop})) << "leaving: no phase item";

    // The round still in its leaving phase is stopped first, and the setting is changed before the
    // cat is called, so that the new break starts with completeBreak on.
    model.stop();
    breakIsComplete();
    model.callCat();
    // The entry stays in its place and is only disabled, unlike in the leaving phase, where it is
    // absent.
    Shown sendBackOff = sendBack;
    sendBackOff.enabled = false;
    EXPECT_EQ(shown(StatusMenu::items(model)), menu({sendBackOff, callOff, stop}))
        << "a complete break can only be stopped";
}

TEST_F(StatusMenuTest, TheToolTipNamesThePhase) {
    EXPECT_EQ(StatusMenu::toolTip(model), QStringLiteral("Dozel — ") + model.phaseTitle());
    model.callCat();
    // The literal text makes sure that the title really changes with the phase; comparing with
    // phaseTitle() alone would not show that.
    EXPECT_EQ(StatusMenu::toolTip(model), QStringLiteral("Dozel — Time for a break"));
}

TEST(MainMenuTest, CarriesTheApplicationCommandsWithTheirShortcuts) {
    // The shortcuts are spelled out here, not taken from ShellShortcuts, so a menu that binds
    // another key fails.
    const std::vector<Shown> expected{
        {QStringLiteral("About Dozel"), ShellAction::about, true, {}},
        divider,
        {QStringLiteral("Settings…"), ShellAction::showSettings, true,
         QKeySequence(QStringLiteral("Ctrl+,"))},
        {QStringLiteral("Animal & Photos…"), ShellAction::showAnimalSettings, true, {}},
        {QStringLiteral("Official cat catalog"), ShellAction::showCatCatalog, true, {}},
        {QStringLiteral("Send the cat back"), ShellAction::dismiss, true,
         QKeySequence(QStringLiteral("Shift+Ctrl+D"))},
        divider,
        {QStringLiteral("Hide Dozel"), ShellAction::hide, true,
         QKeySequence(QStringLiteral("Ctrl+H"))},
        {QStringLiteral("Quit Dozel"), ShellAction::quit, true,
         QKeySequence(QStringLiteral("Ctrl+Q"))},
    };
    EXPECT_EQ(shown(MainMenu::items()), expected);
}

} // namespace
