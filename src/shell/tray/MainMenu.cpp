/*
 * Builds a fixed list of commands as plain values, pairing each translated text with its action
 * and, for some, a shortcut.
 */
#include "shell/tray/MainMenu.h"

#include "localization/L10n.h"
#include "shell/tray/ShellShortcuts.h"

namespace MainMenu {

std::vector<MenuItem> items() {
    // No model is consulted here, so sending the cat back is enabled in every phase, while the
    // tray menu lists it only during a rest.
    return {
        MenuItem::item(L10n::text("关于 Dozel"), ShellAction::about),
        MenuItem::divider(),
        MenuItem::item(L10n::text("设置…"), ShellAction::showSettings, ShellShortcuts::settings()),
        MenuItem::item(L10n::text("动物与照片…"), ShellAction::showAnimalSettings),
        MenuItem::item(L10n::text("官方猫咪目录"), ShellAction::showCatCatalog),
        MenuItem::item(L10n::text("让猫咪回去"), ShellAction::dismiss,
                       ShellShortcuts::sendCatBack()),
        MenuItem::divider(),
        MenuItem::item(L10n::text("隐藏 Dozel"), ShellAction::hide, ShellShortcuts::hide()),
        MenuItem::item(L10n::text("退出 Dozel"), ShellAction::quit, ShellShortcuts::quit()),
    };
}

} // namespace MainMenu
