#pragma once

// What a menu item of the tray application does when chosen.
enum class ShellAction {
    none, // a line of text only
    about,
    showSettings,
    showAnimalSettings,
    showCatCatalog,
    start,
    pause,
    resume,
    dismiss,
    callCat,
    stop,
    hide,
    quit,
};
