#pragma once

#include <QAbstractButton>

// An on/off switch with its label: the label on the leading side, wrapped when it is long, and
// a small painted switch on the trailing side. Space toggles it from the keyboard.
class PaperSwitch final : public QAbstractButton {
    Q_OBJECT

public:
    explicit PaperSwitch(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;

private:
    QRectF trackRect() const;
    QRect labelRect(int width) const;
};
