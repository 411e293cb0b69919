#include "app/shell/WindowContents.h"

#include <QWidget>

// The window contents come with the windows library; until they are in this build, the windows
// open empty (the tray, the shortcuts and the context menu already work in them).
namespace WindowContents {

QWidget* settings(DozelModel&, std::function<void()>, std::function<void()>) {
    return new QWidget;
}

QWidget* animalSettings(DozelModel&, bool) {
    return new QWidget;
}

QWidget* catalog(DozelModel&, std::shared_ptr<CatCatalogStore>) {
    return new QWidget;
}

} // namespace WindowContents
