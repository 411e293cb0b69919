// Offscreen renders of the screen overlay for every display shape, break kind and animal kind,
// written to the build tree's overlay-renders folder for people to look at. Each render is also
// checked for what must hold whatever the picture: the backdrop is fully transparent away from
// the three layers, and the card and the plate are drawn where the layout puts them.

#include "OverlayTestSupport.h"
#include "localization/L10n.h"
#include "overlay/ScreenOverlayFrame.h"
#include "overlay/ScreenOverlayPieces.h"
#include "overlay/ScreenOverlayView.h"

#include <QFontMetricsF>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

using namespace ModelTest;

enum class Kind { drawnCat, pack, photo };

const char* nameOf(Kind kind) {
    switch (kind) {
    case Kind::drawnCat:
        return "drawn";
    case Kind::pack:
        return "pack";
    case Kind::photo:
        return "photo";
    }
    return "";
}

void prepare(Harness& h, Kind kind, bool completeBreak) {
    if (kind == Kind::drawnCat)
        h.model->selectBuiltinCat(BuiltinCat::drawn);
    if (kind == Kind::photo) {
        h.model->importAnimalData(pngBytes(OverlayTest::cutoutShape(360, 240)));
        h.model->setRainbowOutline(true);
    }
    SessionSettings settings = h.model->settings();
    settings.completeBreak = completeBreak;
    h.model->setSettings(settings);
    h.model->callCat();
    h.model->setOverlayPresentedAt(h.model->now());
    h.clock->advance(5.25);
    h.model->tick();
}

QImage renderOverlay(DozelModel& model, QSize size) {
    const ScreenOverlayLayout layout(QRectF(QPointF(0, 0), QSizeF(size)));
    ScreenOverlayView view(&model, layout, true, model.now());
    return OverlayTest::render(view, size);
}

int visiblePixels(const QImage& image, const QRect& area) {
    int count = 0;
    const QRect clipped = area & image.rect();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0;
    return count;
}

struct Shape {
    const char* name;
    QSize size;
};

class ScreenOverlayRender : public testing::TestWithParam<std::tuple<Shape, Kind, bool>> {};

TEST_P(ScreenOverlayRender, DrawsTheThreeLayersOverAClearBackdrop) {
    const auto [shape, kind, completeBreak] = GetParam();
    Harness h;
    prepare(h, kind, completeBreak);
    const QImage image = renderOverlay(*h.model, shape.size);
    OverlayTest::saveOnDesktop(
        image, QStringLiteral("screen-%1-%2-%3")
                   .arg(shape.name, nameOf(kind), completeBreak ? "complete" : "normal"));

    const ScreenOverlayLayout layout(QRectF(QPointF(0, 0), QSizeF(shape.size)));
    const QRect card = layout.countdown.toAlignedRect();
    const QRect plate = layout.dismiss.toAlignedRect();
    EXPECT_GT(visiblePixels(image, card), card.width() * card.height() / 2);
    EXPECT_GT(visiblePixels(image, plate), plate.width() * plate.height() / 2);

    // Away from the layers' reach nothing is drawn: the desktop shows through.
    QRegion drawn = QRegion(layout.artwork.toAlignedRect().adjusted(-8, -8, 8, 8));
    const int reach = int(ScreenOverlayPieces::margin);
    drawn += card.adjusted(-reach, -reach, reach, reach);
    drawn += plate.adjusted(-reach, -reach, reach, reach);
    const QRegion clear = QRegion(image.rect()) - drawn;
    int strayPixels = 0;
    for (const QRect& rect : clear)
        strayPixels += visiblePixels(image, rect);
    EXPECT_EQ(strayPixels, 0);
}

INSTANTIATE_TEST_SUITE_P(
    EveryShape, ScreenOverlayRender,
    testing::Combine(testing::Values(Shape{"1920x1080", {1920, 1080}},
                                     Shape{"1440x850", {1440, 850}}, Shape{"320x240", {320, 240}},
                                     Shape{"600x900", {600, 900}}),
                     testing::Values(Kind::drawnCat, Kind::pack, Kind::photo), testing::Bool()),
    [](const auto& param) {
        return std::string(std::get<0>(param.param).name) + "_" + nameOf(std::get<1>(param.param)) +
               (std::get<2>(param.param) ? "_complete" : "_normal");
    });

// Where the ink of a plate's label lies: the plate drawn with the label, less the plate drawn
// without it.
QRect labelInk(const QRectF& plate, const QString& label, bool interactive, QSize size) {
    const auto draw = [&](const QString& text) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        ScreenOverlayPieces().paintDismissal(painter, plate, text, interactive);
        return image;
    };
    const QImage with = draw(label);
    const QImage without = draw(QString());
    const double reach = ScreenOverlayPieces::margin;
    const QRect around = plate.adjusted(-reach, -reach, reach, reach).toAlignedRect() & with.rect();
    QRect ink;
    for (int y = around.top(); y <= around.bottom(); ++y)
        for (int x = around.left(); x <= around.right(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y))
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// The plate's label in a long and a CJK language, during the break and while leaving: the
// frame names the phase's own label, shown whole, and its ink lies on the ribbon between the
// notches cut 7 points into its ends.
TEST(ScreenOverlayRender, LabelsFitInOtherLanguagesAndWhileLeaving) {
    constexpr double notch = 7;
    constexpr QSize display{1440, 850};
    const ScreenOverlayLayout layout(QRectF(QPointF(0, 0), QSizeF(display)));
    const AppLanguage before = L10n::language();
    for (const AppLanguage language :
         {AppLanguage::german, AppLanguage::russian, AppLanguage::simplifiedChinese}) {
        L10n::setLanguage(language);
        Harness h;
        prepare(h, Kind::drawnCat, false);
        const QString tag = toRaw(language);
        for (const bool leaving : {false, true}) {
            SCOPED_TRACE(tag.toStdString() + (leaving ? " leaving" : " during the break"));
            if (leaving) {
                h.model->dismiss();
                h.clock->advance(0.3);
                h.model->tick();
            }
            OverlayTest::saveOnDesktop(
                renderOverlay(*h.model, display),
                QStringLiteral("screen-1440x850-%1%2").arg(tag, leaving ? "-leaving" : ""));
            const ScreenOverlayFrame frame = ScreenOverlayFrame::make(*h.model, layout, {});
            EXPECT_EQ(frame.dismissalLabel, L10n::text(leaving ? "正在离开" : "结束休息"));
            EXPECT_EQ(ScreenOverlayPieces::plateLabel(frame.dismissalLabel, layout.dismiss).text,
                      frame.dismissalLabel);

            const QRect ink =
                labelInk(layout.dismiss, frame.dismissalLabel, frame.interactive, display);
            ASSERT_FALSE(ink.isEmpty());
            // The plate is turned by under a degree: a pixel of slack for its antialiased edge.
            EXPECT_GE(ink.left(), layout.dismiss.left() + notch - 1);
            EXPECT_LE(ink.right(), layout.dismiss.right() - notch + 1);
            EXPECT_GE(ink.top(), layout.dismiss.top() - 1);
            EXPECT_LE(ink.bottom(), layout.dismiss.bottom() + 1);
        }
    }
    L10n::setLanguage(before);
}

// In every language the plate's label stays on the ribbon, clear of the notches cut 7 points
// into its ends: whole on the plate of an ordinary display, and on the small plate of a tiny
// display cut with an ellipsis where even 0.6 of its size is too wide.
TEST(ScreenOverlayRender, ThePlateLabelStaysOnTheRibbonInEveryLanguage) {
    constexpr double notch = 7;
    const AppLanguage before = L10n::language();
    for (const AppLanguage language : allAppLanguages) {
        L10n::setLanguage(language);
        for (const QSize display : {QSize(1440, 850), QSize(320, 240)}) {
            const QRectF plate = ScreenOverlayLayout(QRectF(QPointF(), QSizeF(display))).dismiss;
            for (const char* key : {"结束休息", "休息中", "正在离开"}) {
                const QString label = L10n::text(key);
                SCOPED_TRACE(label.toStdString() + " on " + std::to_string(display.width()));
                const auto shown = ScreenOverlayPieces::plateLabel(label, plate);
                const double advance = QFontMetricsF(shown.font).horizontalAdvance(shown.text);
                EXPECT_LE(advance, plate.width() - 2 * notch);
                EXPECT_NEAR(shown.rect.center().x(), plate.center().x(), 1e-9);
                if (display.width() >= 1440) {
                    EXPECT_EQ(shown.text, label);
                }
            }
        }
    }
    L10n::setLanguage(before);
}

} // namespace
