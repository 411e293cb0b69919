#pragma once

#include "windows/settings/SettingsTexts.h"

#include <QWidget>

#include <functional>

class AnimalChipRow;
class DozelModel;
class FittedLabel;
class QAbstractButton;
class QLabel;
class QVBoxLayout;
class ProgressStrip;
class SessionFooter;

// The settings window's left column: the brand, the time card (phase, countdown, progress), the
// animal's live preview, the animal chips and the session buttons by phase.
class SessionColumn final : public QWidget {
    Q_OBJECT

public:
    static constexpr int columnWidth = 336;

    SessionColumn(DozelModel& model, std::function<void()> showAnimalSettings,
                  std::function<void()> showCatCatalog, QWidget* parent = nullptr);

    // Brings every text and state up to date with the model; cheap when nothing changed.
    void refresh();

    // The main button's action in the current phase, for the window's Enter and Ctrl+Shift+D.
    SettingsTexts::PrimaryAction primaryAction() const;
    void performPrimaryAction();

    QAbstractButton* primaryButton() const { return primary; }
    QAbstractButton* stopButton() const { return stop; }
    QAbstractButton* animalLink() const { return link; }
    AnimalChipRow* chipRow() const { return chips; }
    QLabel* countdownLabel() const { return countdown; }

private:
    QWidget* makeHeader();
    QWidget* makeTimeCard();
    QWidget* makeAnimalCard();
    QWidget* makeFooter();
    void placeStop();

    DozelModel& model;
    std::function<void()> showAnimalSettings;
    QWidget* tag = nullptr;
    FittedLabel* phaseTitle = nullptr;
    QLabel* countdown = nullptr;
    ProgressStrip* progress = nullptr;
    QWidget* preview = nullptr;
    AnimalChipRow* chips = nullptr;
    QAbstractButton* primary = nullptr;
    QAbstractButton* stop = nullptr;
    QAbstractButton* link = nullptr;
    QVBoxLayout* columnLayout = nullptr;
    SessionFooter* footer = nullptr;
};
