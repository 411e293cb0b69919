#pragma once

#include <QSize>
#include <QWidget>

#include <memory>

class AnimalArtwork;
class AnimalPhotoControls;
class AnimalSizeRow;
class DialogFileChooser;
class DozelModel;
class FittedLabel;
class FocusRing;
class NoticeNote;
class PaperSpinner;
class Popover;
class ProvenancePanel;
class QAbstractButton;
class QLabel;
class SymbolButton;
template <class Value>
class PaperSegmentedPicker;

// The content of the animal and photos window: the animal the next break brings, on a taped
// card with its caption; the choice between an imported photo and an imported pack; the photo's
// settings; the imports; the restore of the default cat; and why a change is not possible now.
//
// It keeps no state of its own: every refresh reads the model, every control calls one model
// operation or flips one of the model's flags, and the widgets persist so focus and open
// popovers survive the model's tick. A photo file or a pack folder dropped on the window is
// imported as if it had been chosen in the open panel.
//
// The view gives the model its open panel (a non-modal file dialog over this window). The model
// must outlive the view; the host gives it a window whose content area is `contentSize`.
class AnimalSettingsView final : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize contentSize{560, 700};

    AnimalSettingsView(DozelModel& model, bool backgroundRemovalSupported,
                       QWidget* parent = nullptr);
    ~AnimalSettingsView() override;

    // The pack information popover's content for a pack, on its own (the review renderer).
    static QWidget* provenance(const DozelModel& model);
    // The photo notes popover's content, on its own.
    static QWidget* photoNotes(const DozelModel& model, bool backgroundRemovalSupported);

    AnimalArtwork* preview() const { return artwork; }
    QString captionText() const;
    SymbolButton* infoButton() const { return info; }
    Popover* provenancePopover() const { return provenancePop; }
    ProvenancePanel* provenancePanel() const { return provenanceContent; }
    QWidget* sourceRow() const { return source; }
    QAbstractButton* sourcePreviewButton() const { return sourcePreview; }
    PaperSegmentedPicker<bool>* sourcePicker() const { return sourceChoice; }
    AnimalPhotoControls* photoControls() const { return photo; }
    AnimalSizeRow* sizeRow() const { return size; }
    NoticeNote* notice() const { return note; }
    QAbstractButton* photoImportButton() const { return importPhoto; }
    QAbstractButton* packImportButton() const { return importPack; }
    QAbstractButton* restoreButton() const { return restore; }
    PaperSpinner* photoImportSpinner() const { return photoSpinner; }
    PaperSpinner* packImportSpinner() const { return packSpinner; }
    DialogFileChooser* fileChooser() const { return chooser.get(); }

protected:
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QWidget* makeHeader();
    QWidget* makePlate();
    QWidget* makeSourceRow();
    QWidget* makeFooter();
    void refresh();

    DozelModel& model;
    bool backgroundRemovalSupported;
    std::shared_ptr<DialogFileChooser> chooser;

    FittedLabel* title = nullptr;
    QLabel* subtitle = nullptr;
    AnimalArtwork* artwork = nullptr;
    FittedLabel* caption = nullptr;
    SymbolButton* info = nullptr;
    ProvenancePanel* provenanceContent = nullptr;
    Popover* provenancePop = nullptr;
    QWidget* source = nullptr;
    QLabel* sourceLabel = nullptr;
    QAbstractButton* sourcePreview = nullptr;
    PaperSegmentedPicker<bool>* sourceChoice = nullptr;
    QWidget* photoSlot = nullptr;
    AnimalPhotoControls* photo = nullptr;
    QWidget* sizeSlot = nullptr;
    AnimalSizeRow* size = nullptr;
    QWidget* noticeSlot = nullptr;
    NoticeNote* note = nullptr;
    QAbstractButton* importPhoto = nullptr;
    PaperSpinner* photoSpinner = nullptr;
    QAbstractButton* importPack = nullptr;
    PaperSpinner* packSpinner = nullptr;
    QAbstractButton* restore = nullptr;
    FocusRing* focusRing = nullptr;
};
