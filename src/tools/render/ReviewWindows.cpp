#include "tools/render/ReviewWindows.h"

#include "assets/photo/BackgroundRemoval.h"
#include "windows/animal/AnimalSettingsView.h"
#include "windows/settings/SettingsNotes.h"
#include "windows/settings/SettingsView.h"

#include <memory>

namespace ReviewWindows {

namespace {

using PreviewRenderer::capture;

constexpr QSize settingsSize{656, 536};
constexpr int notesWidth = 352;
constexpr int notesMinimumHeight = 170;
constexpr QSize photoNotesSize{352, 280};
constexpr QSize provenanceSize{372, 260};

// A panel at its own width and at least `frame`'s height: taller when its texts need more in
// the interface language (our faces run wider than the frame was drawn for).
QSize atLeast(QWidget& panel, QSize frame) {
    const int fitting =
        panel.hasHeightForWidth() ? panel.heightForWidth(frame.width()) : panel.sizeHint().height();
    return {frame.width(), std::max(fitting, frame.height())};
}

} // namespace

Result settings(const ReviewModels::Review& review, const QString& path) {
    SettingsView view(*review.model);
    return capture(view, settingsSize, path, review.clock);
}

Result settingsNotes(const ReviewModels::Review& review, const QString& path) {
    SettingsNotes notes(*review.model);
    notes.setFixedWidth(notesWidth);
    const int fitting =
        notes.hasHeightForWidth() ? notes.heightForWidth(notesWidth) : notes.sizeHint().height();
    return capture(notes, {notesWidth, std::max(fitting, notesMinimumHeight)}, path, review.clock);
}

Result animal(const ReviewModels::Review& review, const QString& path) {
    AnimalSettingsView view(*review.model, BackgroundRemoval::isSupported());
    return capture(view, AnimalSettingsView::contentSize, path, review.clock);
}

Result photoNotes(const ReviewModels::Review& review, const QString& path) {
    const std::unique_ptr<QWidget> notes(
        AnimalSettingsView::photoNotes(*review.model, BackgroundRemoval::isSupported()));
    return capture(*notes, atLeast(*notes, photoNotesSize), path, review.clock);
}

Result packProvenance(const ReviewModels::Review& review, const QString& path) {
    const std::unique_ptr<QWidget> panel(AnimalSettingsView::provenance(*review.model));
    return capture(*panel, atLeast(*panel, provenanceSize), path, review.clock);
}

} // namespace ReviewWindows
