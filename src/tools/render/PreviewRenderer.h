#pragma once

#include "core/DozelError.h"

#include <QSize>
#include <QString>

#include <expected>
#include <memory>

class Clock;
class QWidget;

// The review renderers: deterministic pictures of the windows, the overlay and the animal for a
// designer or a pack author, drawn offscreen without any person at the keyboard. Every model
// here runs on a clock set by hand, so a build renders the same bytes on every run.
namespace PreviewRenderer {

inline constexpr char renderErrorDomain[] = "Dozel.PreviewRenderer.RenderError";

// The renderer's own failures; the message is the case's name, shown as is in the failure line.
enum class RenderError {
    noBitmap = 1,          // a capture gave no image or no PNG data
    petNotTriggered = 2,   // the strokes never started the pet action
    leaveNotTriggered = 3, // the dismissal did not start the departure
};
DozelError error(RenderError error);

using Result = std::expected<void, DozelError>;

// Lays the widget out at `size` points without showing it on a screen, lets queued layout and
// state changes settle (0.15 s of events), draws it into a transparent image and writes it as
// PNG to `path`, replacing a file there. When `clock` is given, every animated child view takes
// its dates from it, so the picture does not depend on when it is made. The widget is hidden
// again only after a successful write.
Result capture(QWidget& widget, QSize size, const QString& path,
               const std::shared_ptr<Clock>& clock = {});

// The whole review set, in its binding order, into `folder` (created with its parents).
Result render(const QString& folder);

// Review images of one animation pack folder and "pack-render.json". An invalid pack fails
// before any file is written.
Result renderAnimationPack(const QString& packFolder, const QString& folder);

} // namespace PreviewRenderer
