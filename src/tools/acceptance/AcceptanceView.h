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

    explicit AcceptanceView(AcceptanceController& controller, QWidget* parent = nullptr);

    static QString title(AcceptanceCheck check);

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    // Reads the controller anew (also on every change it signals).
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AcceptanceController& controller_;
    QLabel* message_ = nullptr;
    QLabel* saveError_ = nullptr;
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
