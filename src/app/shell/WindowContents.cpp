#include "app/shell/WindowContents.h"

#include "windows/settings/SettingsView.h"

#include <QWidget>

// The animal and catalog window contents are not in this build yet; until they are, those two
// windows open empty (the shortcuts and the context menu already work in them).
namespace WindowContents {

QWidget* settings(DozelModel& model, std::function<void()> showAnimalSettings,
                  std::function<void()> showCatCatalog) {
    return new SettingsView(model, std::move(showAnimalSettings), std::move(showCatCatalog));
}

QWidget* animalSettings(DozelModel&, bool) {
    return new QWidget;
}

QWidget* catalog(DozelModel&, std::shared_ptr<CatCatalogStore>) {
    return new QWidget;
}

} // namespace WindowContents
