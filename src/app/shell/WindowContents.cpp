/*
 * Builds the content widgets of the settings, animal and catalog windows over one shared model.
 * Each function returns a new widget without giving it a parent here, so the caller has to take it
 * over.
 */
#include "app/shell/WindowContents.h"

#include "platform/ReduceMotionSetting.h"
#include "windows/animal/AnimalSettingsView.h"
#include "windows/catalog/CatCatalogView.h"
#include "windows/settings/SettingsView.h"

#include <QWidget>

namespace WindowContents {

QWidget* settings(DozelModel& model, std::function<void()> showAnimalSettings,
                  std::function<void()> showCatCatalog) {
    auto* view = new SettingsView(model, std::move(showAnimalSettings), std::move(showCatCatalog));
    // The animal preview follows the desktop's "reduce animations" choice, also when it changes.
    ReduceMotionSetting& reduceMotion = ReduceMotionSetting::system();
    // The signal below reports only later changes, so the present value is set by hand first.
    view->setReduceMotion(reduceMotion.reduced());
    // With the view as receiver, Qt drops the connection when the view is destroyed, though the
    // setting lives on.
    QObject::connect(&reduceMotion, &ReduceMotionSetting::changed, view,
                     &SettingsView::setReduceMotion);
    return view;
}

QWidget* animalSettings(DozelModel& model, bool backgroundRemovalSupported) {
    return new AnimalSettingsView(model, backgroundRemovalSupported);
}

QWidget* catalog(DozelModel& model, std::shared_ptr<CatCatalogStore> store) {
    return new CatCatalogView(model, std::move(store));
}

} // namespace WindowContents
