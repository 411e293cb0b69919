#include "overlay/desktop/AnimalPanel.h"

#include "localization/L10n.h"
#include "overlay/desktop/DesktopOverlayController.h"

AnimalPanel::AnimalPanel(bool translucent)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint |
                           Qt::X11BypassWindowManagerHint | Qt::WindowTransparentForInput)
    , translucent_(translucent) {
    setObjectName(QString::fromLatin1(DesktopOverlayController::panelIdentifier));
    setWindowTitle(L10n::text("Dozel 休息猫咪"));
    // Read when the native window is made, which picks its depth.
    setAttribute(Qt::WA_TranslucentBackground, translucent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Qt shows tooltips only in active windows, and this one never is.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setFocusPolicy(Qt::NoFocus);
    resize(640, 420);
}

void AnimalPanel::setContent(QWidget* content) {
    if (content_) {
        content_->hide();
        content_->deleteLater();
    }
    content_ = content;
    if (content_) {
        content_->setParent(this);
        content_->move(0, 0);
        content_->show();
    }
}
