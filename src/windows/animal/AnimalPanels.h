#pragma once

#include "model/AnimalSource.h"

#include <QWidget>

class AnimationPack;
class DozelModel;
class QLabel;
class QScrollArea;

// The content of the pack information popover: where the current pack's artwork comes from,
// its author, frame rate, frame count and canvas, and its rights text in a box of its own.
class ProvenancePanel final : public QWidget {
    Q_OBJECT

public:
    // 340 points of text with 16 points of room on every side.
    static constexpr int textWidth = 340;
    static constexpr int panelWidth = textWidth + 32;
    static constexpr int rightsHeight = 150;

    explicit ProvenancePanel(QWidget* parent = nullptr);

    // Shows a pack as the animal of the source; cheap when nothing changed. Whether anything did.
    bool show(const AnimationPack& pack, const AnimalSource& source);

    QScrollArea* rightsBox() const { return rights; }
    QString countsText() const;

private:
    QLabel* origin;
    QLabel* author;
    QLabel* counts;
    QLabel* limits;
    QLabel* playback;
    QLabel* notesTitle;
    QLabel* rightsText;
    QScrollArea* rights;
};

// The content of the photo notes popover: the photo hint, the lines of the chosen effect and
// outline, and the cutout's state.
class PhotoNotesPanel final : public QWidget {
    Q_OBJECT

public:
    // 320 points of text with 16 points of room on every side.
    static constexpr int panelWidth = 352;

    PhotoNotesPanel(const DozelModel& model, bool backgroundRemovalSupported,
                    QWidget* parent = nullptr);

    // Whether anything changed.
    bool refresh();

    QString lastLine() const;

private:
    const DozelModel& model;
    bool backgroundRemovalSupported;
    QLabel* title;
    QLabel* hint;
    QLabel* roaming;
    QLabel* outline;
    QLabel* status;
};
