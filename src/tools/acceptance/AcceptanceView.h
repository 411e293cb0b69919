#pragma once

#include "core/acceptance/AcceptanceCheck.h"
#include "core/acceptance/AcceptanceStatus.h"

#include <QWidget>

#include <array>

class AcceptanceController;
class PaperButton;
class QLabel;
class QHBoxLayout;

// The acceptance control window's content: the guidance line, the eight checks with their
// state, the listening confirmations, the mute step, the last save failure and the start, stop
// and save buttons, on a paper card. It keeps no state: every refresh reads the controller.
// It needs no desktop, so the review renderers draw it off screen.
class AcceptanceView final : public QWidget {
    Q_OBJECT

public:
    static constexpr int width = 410;
    static constexpr int minimumHeight = 660;
    // The room kept free between the window and the screen's edge.
    static constexpr int screenMargin = 16;

    explicit AcceptanceView(AcceptanceController& controller, QWidget* parent = nullptr);

    static QString title(AcceptanceCheck check);

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    // Reads the controller anew (also on every change it signals).
    void refresh();

    // The height of the window holding the view: the whole card, or as much as the screen has
    // room for below the window's top, with the middle of the card scrolling.
    int heightFor(const QWidget& window) const;
    // Gives the window holding the view that height.
    void fitWindow();
    // Whether the middle of the card scrolls at the present height.
    bool middleScrolls() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class MiddleScroll;

    AcceptanceController& controller_;
    QLabel* message_ = nullptr;
    QLabel* saveError_ = nullptr;
    MiddleScroll* middle_ = nullptr;
    std::array<QWidget*, 8> chips_{};
    std::array<QLabel*, 8> titles_{};
    PaperButton* heard_ = nullptr;
    PaperButton* notHeard_ = nullptr;
    PaperButton* mute_ = nullptr;
    PaperButton* silent_ = nullptr;
    PaperButton* stillHeard_ = nullptr;
    PaperButton* start_ = nullptr;
    PaperButton* stop_ = nullptr;
    PaperButton* save_ = nullptr;
};
