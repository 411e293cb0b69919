#pragma once

#include <QWidget>

class DozelModel;
class QLabel;

// The settings notes: what the current phase means, when edits take effect and how to play with
// the animal. The content of the notes popover, and rendered on its own by the review renderer.
class SettingsNotes final : public QWidget {
    Q_OBJECT

public:
    // 300 points of text with 16 points of room on every side.
    static constexpr int notesWidth = 332;

    explicit SettingsNotes(DozelModel& model, QWidget* parent = nullptr);

    // Follows the model; true when a text changed, so a host can fit its size again.
    bool refresh();

    QLabel* phaseHintLabel() const { return phaseHint; }

private:
    DozelModel& model;
    QLabel* title;
    QLabel* phaseHint;
    QLabel* changeNote;
    QLabel* interactionHint;
};
