/*
 * Turns a widget into a PNG file and builds the renderer's own errors. The widget gets the review
 * clock first, is then shown off screen and given time to settle, and is finally drawn and
 * encoded. Because the clock is set before showing, events handled while the widget settles
 * already find review time.
 */
#include "assets/io/ImageCodec.h"
#include "overlay/AnimalArtwork.h"
#include "overlay/CatArtwork.h"
#include "overlay/OverlayView.h"
#include "tools/common/EventPump.h"
#include "tools/common/ToolFiles.h"
#include "tools/render/PreviewRenderer.h"

#include <QImage>
#include <QLayout>
#include <QPainter>
#include <QWidget>

namespace PreviewRenderer {

namespace {

constexpr double settlePump = 0.15;

// Animated views read their schedule dates from the review clock rather than the wall clock.
void useClock(QWidget& widget, const std::shared_ptr<Clock>& clock) {
    if (!clock)
        return;
    auto apply = [&clock](QWidget* view) {
        if (auto* artwork = qobject_cast<AnimalArtwork*>(view))
            artwork->setClock(clock);
        else if (auto* cat = qobject_cast<CatArtwork*>(view))
            cat->setClock(clock);
        else if (auto* card = qobject_cast<OverlayView*>(view))
            card->setClock(clock);
    };
    // findChildren() searches the whole tree below the widget but leaves out the widget itself.
    apply(&widget);
    for (QWidget* child : widget.findChildren<QWidget*>())
        apply(child);
}

} // namespace

DozelError error(RenderError error) {
    switch (error) {
    case RenderError::noBitmap:
        return {renderErrorDomain, int(error), QStringLiteral("noBitmap")};
    case RenderError::petNotTriggered:
        return {renderErrorDomain, int(error), QStringLiteral("petNotTriggered")};
    case RenderError::leaveNotTriggered:
        return {renderErrorDomain, int(error), QStringLiteral("leaveNotTriggered")};
    }
    // The switch has no default label, so the compiler can warn when a new enumerator lacks a
    // case.
    return {renderErrorDomain, int(error), QStringLiteral("unknown")};
}

Result capture(QWidget& widget, QSize size, const QString& path,
               const std::shared_ptr<Clock>& clock) {
    if (size.isEmpty())
        return std::unexpected(error(RenderError::noBitmap));
    useClock(widget, clock);
    // With this attribute show() still brings layout and show events, but no window appears on the
    // screen.
    widget.setAttribute(Qt::WA_DontShowOnScreen);
    widget.setAttribute(Qt::WA_TranslucentBackground);
    widget.setFixedSize(size);
    widget.show();
    if (QLayout* layout = widget.layout())
        layout->activate();
    EventPump::pump(settlePump);

    // At a scale of 2, a size of 600x330 gives 1200x660 pixels, while the ratio set on the image
    // lets the painter keep working in 600x330 points.
    const qreal scale = widget.devicePixelRatioF();
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return std::unexpected(error(RenderError::noBitmap));
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    {
        // The block ends the painter before the encoder reads the image.
        QPainter painter(&image);
        // Without the window background flag, places no widget paints stay transparent.
        widget.render(&painter, {}, {}, QWidget::DrawChildren);
    }
    // The codec writes the pixels and no density or time metadata: the same pixels give the same
    // bytes.
    const auto png = ImageCodec::encodePng(image);
    if (!png)
        return std::unexpected(error(RenderError::noBitmap));
    if (auto written = ToolFiles::write(path, *png); !written)
        return written;
    widget.hide();
    return {};
}

} // namespace PreviewRenderer
