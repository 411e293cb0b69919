/*
 * Answers yes-or-no questions about the overlay panel by comparing what Qt believes with what the
 * window system reports. Where window facts can be read, they have to bear out Qt's view; where
 * they cannot, most checks fall back on Qt's flags alone. Nothing is kept between calls, so each
 * answer holds only for the moment of asking.
 */
#include "tools/runtime/PanelEvidence.h"

#include "overlay/desktop/DesktopOverlayController.h"
#include "platform/ScreenSpace.h"
#include "platform/WindowFacts.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace PanelEvidence {

namespace {

// The _NET_WM_DESKTOP value that means all desktops.
constexpr quint32 everyDesktop = 0xFFFFFFFF;

std::optional<WindowFacts> factsOf(QWidget& panel) {
    // Asked before winId(), which would create a native window for a panel that has none and so
    // change what is being examined.
    if (!panel.windowHandle())
        return std::nullopt;
    return WindowInspector::facts(quint32(panel.winId()));
}

bool hasFlag(QWidget& panel, Qt::WindowType flag) {
    const QWindow* window = panel.windowHandle();
    return window && window->flags().testFlag(flag);
}

} // namespace

// Finds the panel by object name among the top-level widgets and returns the first match, or null
// if there is none.
QWidget* findPanel(bool visibleOnly) {
    const QString identifier = QString::fromLatin1(DesktopOverlayController::panelIdentifier);
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == identifier && (!visibleOnly || widget->isVisible()))
            return widget;
    return nullptr;
}

bool anyPanel() {
    return findPanel() != nullptr;
}

bool isVisible(QWidget& panel) {
    if (!panel.isVisible())
        return false;
    const auto facts = factsOf(panel);
    // Without facts, Qt's own answer stands.
    return !facts || facts->viewable;
}

bool isNonActivating(QWidget& panel) {
    const QWindow* window = panel.windowHandle();
    const bool focused = window && QGuiApplication::focusWindow() == window;
    const bool asksNoFocus = hasFlag(panel, Qt::WindowDoesNotAcceptFocus);
    if (const auto facts = factsOf(panel)) {
        const auto active = WindowInspector::activeWindow();
        // An unknown active window counts as not being the panel.
        const bool desktopActive = active && *active == quint32(panel.winId());
        return asksNoFocus && !facts->acceptsFocus && !focused && !desktopActive;
    }
    return asksNoFocus && !focused;
}

bool isTransparent(QWidget& panel) {
    const QWindow* window = panel.windowHandle();
    const bool alpha = window && window->format().hasAlpha();
    const bool noBackground =
        panel.testAttribute(Qt::WA_TranslucentBackground) && !panel.autoFillBackground();
    // A 24-bit window has no alpha channel of its own, so it fails here even if Qt's format claims
    // one.
    if (const auto facts = factsOf(panel))
        return alpha && noBackground && facts->depth == 32;
    return alpha && noBackground;
}

bool isAboveNormalWindows(QWidget& panel) {
    const auto facts = factsOf(panel);
    if (!facts)
        return hasFlag(panel, Qt::WindowStaysOnTopHint);
    if (!facts->hasState("_NET_WM_STATE_ABOVE"))
        return false;
    const auto stacking = WindowInspector::stacking();
    // With no stacking list to check, the panel's own state decides.
    if (!stacking)
        return true;
    // The window manager lists managed windows from the bottom up: every window above ours
    // must be kept above too.
    const auto self = std::find(stacking->begin(), stacking->end(), quint32(panel.winId()));
    // Override-redirect windows bypass the window manager, so their absence from its list is
    // expected; a managed window that is absent fails.
    if (self == stacking->end())
        return facts->overrideRedirect;
    // For a list of A, panel, B only B is checked. A panel at the very top passes with nothing to
    // check, and a window above whose facts cannot be read fails the test.
    return std::all_of(std::next(self), stacking->end(), [](quint32 window) {
        const auto other = WindowInspector::facts(window);
        return other && other->hasState("_NET_WM_STATE_ABOVE");
    });
}

bool isOnAllWorkspaces(QWidget& panel) {
    const auto facts = factsOf(panel);
    if (!facts)
        return false;
    // The desktop number is what every window manager keeps; the sticky state is only a
    // request, which some (Openbox) fulfil without listing it.
    return facts->desktop == everyDesktop;
}

// No click is sent: the answer comes from the panel's settings and the focus policy of its first
// direct child. A panel without a child passes that last part.
bool acceptsFirstClick(QWidget& panel) {
    QWidget* content = panel.findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    const bool contentWantsNoFocus = !content || content->focusPolicy() == Qt::NoFocus;
    // The widget's own flags: a panel that was never shown has no window to ask yet.
    return panel.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus) &&
           panel.testAttribute(Qt::WA_ShowWithoutActivating) && contentWantsNoFocus;
}

bool ignoresMouseAt(QWidget& panel, QPointF screenPoint) {
    if (const auto facts = factsOf(panel)) {
        const QPointF local =
            ScreenSpace::current().toQt(screenPoint) - QPointF(panel.geometry().topLeft());
        // Rounding down matters left of and above the panel: -0.5 becomes -1 and stays outside,
        // while a plain cast would give 0 and count as the first pixel.
        const QPoint pixel(int(std::floor(local.x())), int(std::floor(local.y())));
        // An empty input region ignores the mouse everywhere.
        return std::none_of(facts->inputRegion.begin(), facts->inputRegion.end(),
                            [&](const QRect& rect) { return rect.contains(pixel); });
    }
    // Without facts the point plays no part; the flag covers the whole panel.
    return hasFlag(panel, Qt::WindowTransparentForInput);
}

// Sees only this application's windows, and the pointer turns null if the widget is destroyed
// later.
QPointer<QWidget> keyWindow() {
    return QApplication::activeWindow();
}

std::optional<qint64> frontmostProcess() {
    const auto active = WindowInspector::activeWindow();
    // Zero means that no window is active, so there is no process to look up.
    if (!active || *active == 0)
        return std::nullopt;
    return WindowInspector::processOf(*active);
}

} // namespace PanelEvidence
