#pragma once

#include "core/photo/PhotoEffect.h"
#include "model/BackgroundWork.h"
#include "windows/animal/PaperSegmentedPicker.h"

#include <QWidget>

class DozelModel;
class FittedLabel;
class PaperSpinner;
class PaperSwitch;
class PhotoNotesPanel;
class Popover;
class QAbstractButton;
class QLabel;
class QSlider;
class SymbolButton;

// The photo's settings in the animal window: the effect with its preview and notes, the rainbow
// outline, the version shown (the photo as imported or its cutout) and the background removal
// with its progress and cancel button. Reads the model at every refresh and calls its
// operations; while the animal may not change, everything that would change it is disabled.
class AnimalPhotoControls final : public QWidget {
    Q_OBJECT

public:
    AnimalPhotoControls(DozelModel& model, bool backgroundRemovalSupported,
                        QWidget* parent = nullptr);

    void refresh();
    // The cutout the button starts; empty (the default) is the model's on-device removal.
    void setCutoutProcessor(CutoutProcessor processor) { cutoutProcessor = std::move(processor); }

    QAbstractButton* previewButton() const { return preview; }
    SymbolButton* notesButton() const { return notesToggle; }
    PaperSegmentedPicker<PhotoEffect>* effectPicker() const { return effects; }
    PaperSwitch* outlineSwitch() const { return outline; }
    PaperSegmentedPicker<bool>* versionPicker() const { return versions; }
    QAbstractButton* cutoutButton() const { return cutout; }
    QAbstractButton* cancelButton() const { return cancel; }
    PaperSpinner* cutoutSpinner() const { return spinner; }
    PhotoNotesPanel* notes() const { return notesContent; }
    // The controls that change the animal (the effect and version chips, the outline switch,
    // the cutout button), which take the window's reason while they are locked.
    std::vector<QWidget*> animalControls() const;
    Popover* notesPopover() const { return popover; }

private:
    DozelModel& model;
    bool backgroundRemovalSupported;
    CutoutProcessor cutoutProcessor;
    QLabel* effectLabel;
    QAbstractButton* preview;
    SymbolButton* notesToggle;
    PhotoNotesPanel* notesContent;
    Popover* popover;
    PaperSegmentedPicker<PhotoEffect>* effects;
    PaperSwitch* outline;
    QLabel* versionLabel;
    PaperSegmentedPicker<bool>* versions;
    PaperSpinner* spinner;
    QAbstractButton* cancel;
    QAbstractButton* cutout;
};

// The photo's size: a slider over 65 % to 110 % whose drag writes the model's draft, so the
// preview follows at once, and commits once when the drag ends; the percentage beside it.
class AnimalSizeRow final : public QWidget {
    Q_OBJECT

public:
    AnimalSizeRow(DozelModel& model, bool backgroundRemovalSupported, QWidget* parent = nullptr);

    void refresh();

    QSlider* slider() const { return scale; }
    QString percentageText() const;

private:
    void writeDraft(int value);
    void commitDraft();

    DozelModel& model;
    bool backgroundRemovalSupported;
    QLabel* label;
    QSlider* scale;
    QLabel* percent;
};
