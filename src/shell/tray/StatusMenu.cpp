/*
 * Turns the model's state into menu entries and a tooltip, keeping nothing between calls, so a
 * caller has to ask again after the state changes.
 */
#include "shell/tray/StatusMenu.h"

#include "localization/L10n.h"
#include "model/DozelModel.h"
#include "shell/tray/ShellShortcuts.h"

namespace StatusMenu {

std::vector<MenuItem> items(const DozelModel& model) {
    const SessionMachine& machine = model.machine();
    // The countdown is copied in as text, so it stands still in a list already built.
    std::vector<MenuItem> menu{
        MenuItem::line(model.phaseTitle() + QStringLiteral(" · ") + model.countdown()),
        MenuItem::divider(),
        MenuItem::item(L10n::text("打开设置…"), ShellAction::showSettings,
                       ShellShortcuts::settings()),
        MenuItem::item(L10n::text("动物与照片…"), ShellAction::showAnimalSettings),
        MenuItem::item(L10n::text("官方猫咪目录"), ShellAction::showCatCatalog),
    };
    // The phase adds at most one command: paused gives 5 + 1 + call, stop, divider and quit = 10
    // entries, idle 9 because it has no stop.
    switch (machine.phase()) {
    case SessionPhase::idle:
        menu.push_back(MenuItem::item(L10n::text("开始专注"), ShellAction::start));
        break;
    case SessionPhase::working:
        menu.push_back(MenuItem::item(L10n::text("暂停计时"), ShellAction::pause));
        break;
    case SessionPhase::paused:
        menu.push_back(MenuItem::item(L10n::text("继续专注"), ShellAction::resume));
        break;
    case SessionPhase::resting:
        // While resting the entry stays in its place and is only greyed out when the machine can't
        // dismiss yet.
        menu.push_back(MenuItem::item(L10n::text("让猫咪回去"), ShellAction::dismiss,
                                      ShellShortcuts::sendCatBack(), machine.canDismiss()));
        break;
    // Leaving adds no command of its own, so calling the cat follows the catalog entry directly.
    case SessionPhase::leaving:
        break;
    }
    // Listed in every phase, but disabled while the cat is already visible.
    menu.push_back(MenuItem::item(L10n::text("现在就叫猫咪来"), ShellAction::callCat, {},
                                  !machine.catVisible()));
    if (machine.phase() != SessionPhase::idle) {
        menu.push_back(MenuItem::item(L10n::text("停止本轮"), ShellAction::stop));
    }
    menu.push_back(MenuItem::divider());
    menu.push_back(
        MenuItem::item(L10n::text("退出 Dozel"), ShellAction::quit, ShellShortcuts::quit()));
    return menu;
}

QString toolTip(const DozelModel& model) {
    return QStringLiteral("Dozel — ") + model.phaseTitle();
}

} // namespace StatusMenu
