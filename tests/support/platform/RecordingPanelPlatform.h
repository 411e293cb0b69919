#pragma once

#include "platform/PanelPlatform.h"

#include <QWidget>

#include <vector>

// A panel platform for tests and tools without a window system: it records what the overlay
// asks of it and reports the compositor the test sets.
class RecordingPanelPlatform final : public PanelPlatform {
public:
    void prepare(QWidget& panel) override {
        ++prepared;
        preparedBeforeShow = preparedBeforeShow && !panel.isVisible();
    }
    void setInputRegion(QWidget&, const QRegion& region) override {
        inputRegions.push_back(region);
    }
    bool compositorActive() override {
        ++compositorQueries;
        return compositor;
    }
    void setShape(QWidget&, const std::optional<QRegion>& shape) override {
        shapes.push_back(shape);
    }

    bool compositor = true;
    int prepared = 0;
    bool preparedBeforeShow = true;
    int compositorQueries = 0;
    std::vector<QRegion> inputRegions;
    std::vector<std::optional<QRegion>> shapes;
};
