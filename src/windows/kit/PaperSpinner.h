#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

// The small indeterminate progress indicator of the windows: a ring of ticks that turns while
// the spinner is visible and costs nothing while hidden.
class PaperSpinner final : public QWidget {
    Q_OBJECT

public:
    explicit PaperSpinner(QColor color, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {16, 16}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QColor color;
    QTimer turn;
    int step = 0;
};
