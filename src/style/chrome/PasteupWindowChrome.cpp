#include "style/chrome/PasteupWindowChrome.h"

#include "style/palette/DozelPalette.h"
#include "style/paper/PasteupAssets.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>
#include <QWindow>

namespace {

// Starts a window-manager move when a left press reaches the window itself: a press on its
// background, or one that no child took (labels and paper pass theirs on).
class BackgroundDrag : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress)
            return false;
        const auto* press = static_cast<QMouseEvent*>(event);
        auto* window = qobject_cast<QWidget*>(watched);
        if (press->button() != Qt::LeftButton || window == nullptr ||
            window->windowHandle() == nullptr)
            return false;
        // Not every window manager (or platform) can move windows for us; then nothing happens.
        return window->windowHandle()->startSystemMove();
    }
};

// One Fusion style for the whole application: windows, their dialogs and popups all look the
// same whatever style the desktop would pick.
void useFusion() {
    if (QApplication::style() != nullptr &&
        QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0)
        return;
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
}

} // namespace

QPalette PasteupWindowChrome::palette(const QPixmap* ground) {
    // Fusion's own palette is its light one, whatever the desktop's colour scheme. One style
    // object serves for the process.
    static QStyle* const fusion = QStyleFactory::create(QStringLiteral("Fusion"));
    QPalette light = fusion != nullptr ? fusion->standardPalette() : QPalette(Qt::white);
    const QBrush background =
        ground != nullptr && !ground->isNull() ? QBrush(*ground) : QBrush(DozelPalette::ground);
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        light.setBrush(group, QPalette::Window, background);
    return light;
}

void PasteupWindowChrome::apply(QWidget* window) {
    if (window == nullptr)
        return;
    useFusion();
    const auto& ground = PasteupAssets::paintedGroundPixmap(window->devicePixelRatio());
    window->setPalette(palette(ground ? &*ground : nullptr));
    window->setAutoFillBackground(true);
    window->installEventFilter(new BackgroundDrag(window));
}
