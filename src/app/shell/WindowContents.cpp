#include "app/shell/WindowContents.h"

#include "platform/ReduceMotionSetting.h"
#include "windows/settings/SettingsView.h"

#include <QWidget>

// The animal and catalog window contents are not in this build yet; until they are, those two
// windows open empty (the shortcuts and the context menu already work in them).
namespace WindowContents {

QWidget* settings(DozelModel& model, std::function<void()> showAnimalSettings,
                  std::function<void()> showCatCatalog) {
    auto* view = new SettingsView(model, std::move(showAnimalSettings), std::move(showCatCatalog));
    // The animal preview follows the desktop's "reduce animations" choice, also when it changes.
    ReduceMotionSetting& reduceMotion = ReduceMotionSetting::system();
    view->setReduceMotion(reduceMotion.reduced());
    QObject::connect(&reduceMotion, &ReduceMotionSetting::changed, view,
                     &SettingsView::setReduceMotion);
    return view;
}

QWidget* animalSettings(DozelModel&, bool) {
    return new QWidget;
}

QWidget* catalog(DozelModel&, std::shared_ptr<CatCatalogStore>) {
    return new QWidget;
}

} // namespace WindowContents
