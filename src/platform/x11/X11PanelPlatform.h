#pragma once

#include "platform/PanelPlatform.h"
#include "platform/x11/X11Compositor.h"

// The break panel on an X11 desktop: EWMH window properties through xcb, Qt's input-transparency
// flag for the click-through switch (an empty XFixes input region), the compositing manager's
// selection for transparency and the window's bounding shape otherwise.
class X11PanelPlatform final : public PanelPlatform {
public:
    void prepare(QWidget& panel) override;
    void setClickThrough(QWidget& panel, bool clickThrough) override;
    bool compositorActive() override;
    void setShape(QWidget& panel, const std::optional<QRegion>& shape) override;

private:
    X11Compositor compositor;
};
