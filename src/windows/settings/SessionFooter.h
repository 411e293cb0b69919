#pragma once

#include <QWidget>

class QAbstractButton;

// The session buttons at the foot of the session column: the main tab with Stop beside it, and
// the link to the animal window below. The tabs keep room for their shadow around their paper;
// the footer lines up the paper itself, so the main tab starts at the column's edge and the gaps
// are the gaps that show. When both tabs cannot stand side by side whole (the longest
// translations), Stop moves to the end of the link's row rather than cutting a label.
class SessionFooter final : public QWidget {
    Q_OBJECT

public:
    SessionFooter(QAbstractButton* primary, QAbstractButton* stop, QWidget* link,
                  QWidget* parent = nullptr);

    // Lays the buttons out again after a label changed or Stop was shown or hidden.
    void relayout();
    bool stopBesideMain() const { return beside; }
    // The shadow room below the lowest tab, which may take the place of the column's margin.
    int shadowBelow() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool fitsBeside(int width) const;
    void place();

    QAbstractButton* primary;
    QAbstractButton* stop;
    QWidget* link;
    bool beside = true;
};
