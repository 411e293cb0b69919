#pragma once

#include <QWidget>

// The time card's progress bar: a 5-point pale strip with the elapsed part in mango, turned a
// hair off level. Repaints only when the filled width moves by a visible amount.
class ProgressStrip final : public QWidget {
    Q_OBJECT

public:
    static constexpr int barHeight = 5;

    explicit ProgressStrip(QWidget* parent = nullptr);

    // The elapsed fraction, 0 to 1, as the model publishes it.
    void setProgress(double progress);
    double progress() const { return fraction; }
    // Idle keeps the bar's room but shows nothing.
    void setShown(bool shown);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int filledPixels(double value) const;

    double fraction = 0;
    bool shown = false;
};
