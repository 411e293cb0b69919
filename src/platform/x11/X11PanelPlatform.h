#pragma once

#include "platform/PanelPlatform.h"
#include "platform/x11/X11Compositor.h"

#include <QHash>
#include <QPointer>

#include <memory>

class X11PanelStacking;

// The break panel on an X11 desktop. The panel is a window the window manager does not manage
// (override-redirect): no window manager moves, resizes, iconifies or hides it (Alt+drag, Show
// Desktop, a workspace switch), and none lists it in Alt-Tab, a pager or a taskbar, whatever it
// makes of hints. What it loses, the manager's stacking, the panel keeps itself
// (X11PanelStacking). Clicks land where the window's input shape says and fall through
// elsewhere, and, without a compositing manager, what shows is cut by its bounding shape, both
// set here through the SHAPE extension, one request for each change.
class X11PanelPlatform final : public PanelPlatform {
public:
    X11PanelPlatform();
    ~X11PanelPlatform() override;

    void prepare(QWidget& panel) override;
    void setInputRegion(QWidget& panel, const QRegion& region) override;
    bool compositorActive() override;
    void setShape(QWidget& panel, const std::optional<QRegion>& shape) override;

private:
    struct Panel {
        QPointer<QWidget> widget;
        // A child of the panel: its watch (and its connection) ends with the panel.
        QPointer<X11PanelStacking> stacking;
        std::optional<QRegion> shape; // none: the whole window shows
        std::optional<QRegion> input; // what takes clicks; none: not known yet
    };
    Panel* entry(QWidget& panel);

    X11Compositor compositor;
    QHash<quint32, std::shared_ptr<Panel>> panels_;
};
