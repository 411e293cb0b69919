#include "tools/render/ReviewWindows.h"

#include "assets/photo/BackgroundRemoval.h"
#include "windows/animal/AnimalSettingsView.h"
#include "windows/kit/NotesLayout.h"
#include "windows/settings/SettingsNotes.h"
#include "windows/settings/SettingsView.h"

#include <QVBoxLayout>

#include <memory>

namespace ReviewWindows {

namespace {

using PreviewRenderer::capture;

constexpr QSize settingsSize{656, 536};
constexpr QSize settingsNotesSize{352, 170};
constexpr QSize photoNotesSize{352, 280};
constexpr QSize provenanceSize{372, 260};

// How a popover's picture treats texts that need more than its frame's height.
enum class Height {
    grows, // the picture grows to hold them
    fixed, // the panel is laid out tighter to fit the frame
};

// A popover's content on its own, in a frame of `frame`'s size, with its content kept at the top
// at its own height when it needs less, as the popover shows it. Texts that need more in the
// interface language (our faces run taller than the frame was drawn for) either make a picture
// taller or, where its size is fixed, are laid out tighter to fit.
Result capturePanel(std::unique_ptr<QWidget> panel, QSize frame, Height height,
                    const ReviewModels::Review& review, const QString& path) {
    const int width = std::min(frame.width(), panel->maximumWidth());
    if (height == Height::fixed)
        NotesLayout::fitInto(panel.get(), frame.height());
    const int fitting = height == Height::fixed      ? frame.height()
                        : panel->hasHeightForWidth() ? panel->heightForWidth(width)
                                                     : panel->sizeHint().height();
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel.release(), 0, Qt::AlignLeft | Qt::AlignTop);
    return capture(host, {frame.width(), std::max(fitting, frame.height())}, path, review.clock);
}

} // namespace

Result settings(const ReviewModels::Review& review, const QString& path) {
    SettingsView view(*review.model);
    return capture(view, settingsSize, path, review.clock);
}

Result settingsNotes(const ReviewModels::Review& review, const QString& path) {
    return capturePanel(std::make_unique<SettingsNotes>(*review.model), settingsNotesSize,
                        Height::grows, review, path);
}

Result animal(const ReviewModels::Review& review, const QString& path) {
    AnimalSettingsView view(*review.model, BackgroundRemoval::isSupported());
    return capture(view, AnimalSettingsView::contentSize, path, review.clock);
}

Result photoNotes(const ReviewModels::Review& review, const QString& path) {
    return capturePanel(std::unique_ptr<QWidget>(AnimalSettingsView::photoNotes(
                            *review.model, BackgroundRemoval::isSupported())),
                        photoNotesSize, Height::fixed, review, path);
}

Result packProvenance(const ReviewModels::Review& review, const QString& path) {
    return capturePanel(std::unique_ptr<QWidget>(AnimalSettingsView::provenance(*review.model)),
                        provenanceSize, Height::fixed, review, path);
}

} // namespace ReviewWindows
