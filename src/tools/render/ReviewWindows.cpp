#include "tools/render/ReviewWindows.h"

#include "assets/photo/BackgroundRemoval.h"
#include "windows/animal/AnimalSettingsView.h"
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

// A popover's content on its own, in a frame of at least `frame`'s size: taller when its texts
// need more in the interface language (our faces run wider than the frame was drawn for), and
// kept at the top at its own height when they need less, as the popover shows it.
Result capturePanel(std::unique_ptr<QWidget> panel, QSize frame, const ReviewModels::Review& review,
                    const QString& path) {
    const int width = std::min(frame.width(), panel->maximumWidth());
    const int fitting =
        panel->hasHeightForWidth() ? panel->heightForWidth(width) : panel->sizeHint().height();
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
    return capturePanel(std::make_unique<SettingsNotes>(*review.model), settingsNotesSize, review,
                        path);
}

Result animal(const ReviewModels::Review& review, const QString& path) {
    AnimalSettingsView view(*review.model, BackgroundRemoval::isSupported());
    return capture(view, AnimalSettingsView::contentSize, path, review.clock);
}

Result photoNotes(const ReviewModels::Review& review, const QString& path) {
    return capturePanel(std::unique_ptr<QWidget>(AnimalSettingsView::photoNotes(
                            *review.model, BackgroundRemoval::isSupported())),
                        photoNotesSize, review, path);
}

Result packProvenance(const ReviewModels::Review& review, const QString& path) {
    return capturePanel(std::unique_ptr<QWidget>(AnimalSettingsView::provenance(*review.model)),
                        provenanceSize, review, path);
}

} // namespace ReviewWindows
