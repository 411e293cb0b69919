/*
 * Makes each window's contents as a new widget without a parent, so whoever gets the pointer has
 * to give it a parent or delete it.
 */
#include "shell/tray/WindowContents.h"

#include "windows/animal/AnimalSettingsView.h"
#include "windows/catalog/CatCatalogView.h"
#include "windows/settings/SettingsView.h"

#include <QWidget>

namespace WindowContents {

QWidget* settings(DozelModel& model, std::function<void()> showAnimalSettings,
                  std::function<void()> showCatCatalog) {
    return new SettingsView(model, std::move(showAnimalSettings), std::move(showCatCatalog));
}

QWidget* animalSettings(DozelModel& model, bool backgroundRemovalSupported) {
    return new AnimalSettingsView(model, backgroundRemovalSupported);
}

// The pointer is taken by value and moved on, so no extra reference is counted here.
QWidget* catalog(DozelModel& model, std::shared_ptr<CatCatalogStore> store) {
    return new CatCatalogView(model, std::move(store));
}

} // namespace WindowContents
