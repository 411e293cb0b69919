// Writes the type specimen and the paper-kit sheet into the build folder (style-sheets/), the
// pictures to look at after changing the style, and checks what can be checked in them: every
// language's name is drawn from a font that has its glyphs, and each sheet is the same on every
// run.

#include "localization/AppLanguage.h"
#include "style/brand/DozelWordmark.h"
#include "style/buttons/PaperChipButton.h"
#include "style/buttons/PaperTabButton.h"
#include "style/buttons/QuietPaperButton.h"
#include "style/palette/DozelPalette.h"
#include "style/paper/GreaseRule.h"
#include "style/paper/PaintedGround.h"
#include "style/paper/PaperCard.h"
#include "style/paper/PaperShapes.h"
#include "style/paper/ScriptTag.h"
#include "style/paper/TapeStrip.h"
#include "style/type/DozelType.h"
#include "style/type/TextStyle.h"

#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRawFont>

#include <gtest/gtest.h>

namespace {

// Three plain functions each build a picture through onGround, which fills an image with the
// painted ground and then hands its painter to a callback. Each test passes one of these functions
// to expectTheSameOnEveryRun, which calls it twice, compares the pixels and saves the first result
// as a PNG in this folder. The type test first checks the fonts glyph by glyph with
// drawsWithoutBoxes, since equal pixels alone would not reveal a missing glyph. The functions take
// no arguments and build their cards, fonts and buttons afresh on each call, so nothing set on a
// piece in the first drawing reaches the second.
const QString sheets = QStringLiteral(DOZEL_BINARY_DIR "/style-sheets");

// A sheet of `size` on the painted ground, the rest drawn by `draw` with an antialiased painter.
template <typename Draw>
QImage onGround(QSize size, Draw draw) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The ground goes down before the callback runs, so everything the callback draws lies on top
    // of it.
    PaintedGround::paint(painter, QRectF(QPointF(0, 0), size));
    draw(painter);
    // The painter must let go of the image before the image is returned, because it is still in
    // scope at the return.
    painter.end();
    return image;
}

// Draws a sheet twice, expects the same pixels both times, and keeps it to look at.
void expectTheSameOnEveryRun(QImage (*draw)(), const QString& name) {
    // The sheet is compared with a second drawing, not with a stored picture, so a deliberate
    // change of style does not fail here. A mismatch is only an EXPECT, so the picture is still
    // saved for a look.
    const QImage sheet = draw();
    EXPECT_EQ(draw(), sheet) << name.toStdString();
    // mkpath also succeeds when the folder already exists. A failed ASSERT returns from this
    // helper only; the calling test goes on after it.
    ASSERT_TRUE(QDir().mkpath(sheets));
    ASSERT_TRUE(sheet.save(QDir(sheets).filePath(name)));
}

// Whether one of the font's families (in its cascade order) has a glyph for every character.
bool drawsWithoutBoxes(const QFont& font, const QString& text) {
    // Going by UCS-4 code points keeps a character outside the basic plane whole, where QChar
    // would see two surrogates. Text that is empty or all spaces passes.
    for (const uint character : text.toUcs4()) {
        if (QChar::isSpace(character))
            continue;
        bool found = false;
        for (const QString& family : font.families()) {
            // Each family is tried alone so that the answer comes from that family and not from
            // Qt's own fallback. Different characters of one text may be found in different
            // families.
            QFont single = font;
            single.setFamilies({family});
            const QRawFont raw = QRawFont::fromFont(single);
            // Qt substitutes another font when a family is not installed, so the name is compared
            // first; otherwise the substitute's glyphs would count as this family's.
            if (raw.familyName() == family && raw.supportsCharacter(character)) {
                found = true;
                break;
            }
        }
        if (!found)
            return false;
    }
    return true;
}

QImage typeSpecimen() {
    const QSize size(900, 880);
    return onGround(size, [&](QPainter& painter) {
        const PaperCard card(0, 7, 1.4, 24);
        const QRectF content(40, 40, size.width() - 80, size.height() - 80);
        card.paint(painter, content.adjusted(24, 24, -24, -24));
        painter.setPen(DozelPalette::ink);
        double y = 70;
        const auto line = [&](const QFont& font, const QString& text) {
            // y is the top of the next free line. drawText at a point takes the baseline, so y
            // moves down by the ascent before drawing and by the descent plus an 8-pixel gap after
            // it, which lets fonts of different sizes follow each other without overlapping.
            const QFontMetricsF metrics(font);
            y += metrics.ascent();
            painter.setFont(font);
            painter.drawText(QPointF(70, y), text);
            y += metrics.descent() + 8;
        };
        line(DozelWordmark::titleFont(54), DozelWordmark::productWord());
        const QString sample = QStringLiteral("Take a break 1234567890 Größe Ça");
        for (const FontWeight weight : {FontWeight::regular, FontWeight::bold, FontWeight::heavy})
            line(dozelDisplay(26, weight),
                 DozelType::faceName(DozelFace::display, weight) + u' ' + sample);
        for (const FontWeight weight : {FontWeight::regular, FontWeight::bold})
            line(dozelType(15, weight),
                 DozelType::faceName(DozelFace::mono, weight) + u' ' + sample);
        line(dozelLabel(11, FontWeight::bold), QStringLiteral("TRACKED LABEL 11 BOLD · 25:00"));
        line(dozelType(13, FontWeight::regular),
             QStringLiteral("13-point mono: 13 pixels at 96 dpi"));
        y += 12;
        // Every language's own name, in its script, in both faces and in its own cascade.
        for (const AppLanguage language : allAppLanguages) {
            const QFont display =
                DozelType::font(24, FontWeight::bold, false, DozelFace::display, language);
            const QFont mono =
                DozelType::font(15, FontWeight::regular, false, DozelFace::mono, language);
            const QString name = endonym(language);
            painter.setFont(display);
            // The larger display font alone sets the row's height. The mono text at x 360 shares
            // its baseline, and y moves on once for both.
            const QFontMetricsF metrics(display);
            y += metrics.ascent();
            painter.drawText(QPointF(70, y), name);
            painter.setFont(mono);
            // The same Chinese, Russian and Korean words end every row, so the rows show how each
            // language's cascade picks fonts for scripts other than its own.
            painter.drawText(QPointF(360, y), toRaw(language) + QStringLiteral(" · ") + name +
                                                  QStringLiteral(" · Dozel 休息 Отдых 휴식"));
            y += metrics.descent() + 10;
        }
    });
}

QImage paperKitSheet() {
    const QSize size(960, 760);
    return onGround(size, [&](QPainter& painter) {
        const std::uint64_t seeds[] = {7, 83, 91};
        for (int column = 0; column < 3; ++column) {
            const std::uint64_t seed = seeds[column];
            // The columns start at x 40, 350 and 660, with tilts of -0.8, 0 and 0.8 degrees, so
            // the middle one shows the pieces level.
            const double x = 40 + column * 310;
            const double tilt = (column - 1) * 0.8;
            const PaperCard card(tilt, seed, 1.2 + column * 0.6, 14);
            const QRectF content(x + 14, 54, 232, 120);
            card.paint(painter, content);
            painter.save();
            // The card's transform is combined with the painter's own, so the text tilts with the
            // paper. The save and restore around it keep the tilt off the tape and everything
            // drawn later.
            painter.setTransform(card.transform(content), true);
            painter.setFont(dozelDisplay(20, FontWeight::bold));
            painter.setPen(DozelPalette::ink);
            painter.drawText(content.adjusted(8, 8, -8, -8), Qt::AlignLeft | Qt::AlignTop,
                             QStringLiteral("Torn card\nseed %1").arg(seed));
            painter.restore();
            // The tape is centred on the card and placed at y 42, 12 above the content's top edge
            // at 54. Its first argument runs -2.6, -0.6, 1.4 across the columns.
            TapeStrip(-2.6 + column * 2, 76).paint(painter, QPointF(content.center().x(), 42));

            // Ribbons in the three tones, and a bare torn outline stroked.
            const QColor tones[] = {DozelPalette::cream, DozelPalette::pale, DozelPalette::sun};
            const QRectF ribbon(x + 20, 230, 220, 40);
            const QPainterPath notched = RibbonShape{9}.path(ribbon);
            painter.fillPath(notched, tones[column]);
            painter.strokePath(notched, QPen(DozelPalette::withOpacity(DozelPalette::ink, 0.1), 1));
            const QPainterPath torn = TornPaperShape{seed, 4}.path(QRectF(x + 20, 300, 220, 70));
            painter.fillPath(torn, DozelPalette::pale);
            painter.strokePath(torn, QPen(DozelPalette::ink, 1));

            // Rules, a divider and script tags.
            const GreaseRule rule(DozelPalette::cream, 2, seed);
            rule.paint(painter, QRectF(x + 20, 400, 220, 14));
            PaperDivider().paint(painter, QRectF(x + 20, 430, 220, 10));
            ScriptTag(QStringLiteral("Script tag %1").arg(seed), tilt * 1.5)
                .paint(painter, QPointF(x + 24, 470));
            ScriptTag(column == 0   ? QStringLiteral("Перерыв")
                      : column == 1 ? QStringLiteral("휴식 시간")
                                    : QStringLiteral("休息一下"),
                      -tilt)
                .paint(painter, QPointF(x + 24, 520));
            // A large card to see the shadows at size.
            PaperCard(-tilt / 2, seed + 1, 2, 10).paint(painter, QRectF(x + 20, 590, 220, 110));
        }
    });
}

// Every button style in every state, on the ground and on cream paper.
QImage buttonSheet() {
    const QSize size(900, 420);
    return onGround(size, [&](QPainter& painter) {
        const PaperCard card(0, 5, 1, 0);
        card.paint(painter, QRectF(20, 220, 860, 180));
        // Draws the button at `at` in a state: 0 at rest, 1 pressed, 2 disabled.
        const auto show = [&](PaperButton& button, QPoint at, int state) {
            // The state is set on the button and not taken back, so each button passed in must be
            // a new one used for a single drawing.
            if (state == 1)
                button.setDown(true);
            if (state == 2)
                button.setEnabled(false);
            // DrawChildren without DrawWindowBackground leaves out the widget's own background, so
            // the ground or the cream card shows around the button's shape.
            button.render(&painter, at, QRegion(), QWidget::DrawChildren);
        };
        const auto place = [&](PaperButton& button, QPoint at, int state) {
            // The buttons are never shown or put in a layout, so nothing else would give them a
            // fitting size before they are drawn.
            button.resize(button.sizeHint().expandedTo(QSize(button.sizeHint().width(), 0)));
            show(button, at, state);
        };
        const char* states[] = {"Rest", "Pressed", "Disabled"};
        for (int state = 0; state < 3; ++state) {
            // Each state is a row 64 lower than the last, at y 20, 84 and 148, and x starts again
            // at 30. Within a row x grows by each tab's real width plus 16, so the tabs may differ
            // in width.
            int x = 30;
            for (const PaperTone tone : allPaperTones) {
                PaperTabButton tab(QString::fromLatin1(states[state]), tone);
                place(tab, QPoint(x, 20 + state * 64), state);
                x += tab.width() + 16;
            }
            PaperTabButton wide(QStringLiteral("Начать перерыв сейчас же"), PaperTone::sun, true);
            // A fixed width of 200 replaces the hinted one, so this tab goes straight to show, as
            // place would resize it. The 216 added to x below is that width plus the same gap of
            // 16.
            wide.resize(200, wide.sizeHint().height());
            show(wide, QPoint(x, 20 + state * 64), state);
            x += 216;
            QuietPaperButton link(QStringLiteral("Notes 说明"), DozelPalette::stamp);
            place(link, QPoint(x, 40 + state * 64), state);
            for (const bool selected : {false, true}) {
                PaperChipButton chip(selected ? QStringLiteral("휴식") : QStringLiteral("Roam"),
                                     selected);
                // On the cream card the states stand side by side, 280 apart, with the selected
                // chip 110 to the right of the plain one: the disabled selected chip lands at x 40
                // + 110 + 560 = 710.
                place(chip, QPoint(40 + (selected ? 110 : 0) + state * 280, 240), state);
                QuietPaperButton inkLink(QStringLiteral("Ink link"), DozelPalette::ink);
                place(inkLink, QPoint(40 + state * 280, 300), state);
            }
        }
    });
}

} // namespace

TEST(StyleSheets, ButtonSheetIsTheSameOnEveryRun) {
    // The sheet is made of real widgets, so a QApplication must exist before this test runs.
    expectTheSameOnEveryRun(buttonSheet, QStringLiteral("paper-buttons.png"));
}

TEST(StyleSheets, TypeSpecimenShowsEveryLanguageWithoutBoxes) {
    for (const AppLanguage language : allAppLanguages) {
        for (const DozelFace face : {DozelFace::display, DozelFace::mono}) {
            // Heavy is checked for the mono face too, though the specimen draws that face only in
            // regular and bold.
            for (const FontWeight weight :
                 {FontWeight::regular, FontWeight::bold, FontWeight::heavy}) {
                const QFont font = DozelType::font(20, weight, false, face, language);
                // An EXPECT lets the loops run on, so one run lists every failing language, face
                // and weight, and the specimen is still written afterwards.
                EXPECT_TRUE(drawsWithoutBoxes(font, endonym(language)))
                    << toRaw(language).toStdString() << " " << int(face) << " " << int(weight);
            }
        }
    }
    expectTheSameOnEveryRun(typeSpecimen, QStringLiteral("type-specimen.png"));
}

TEST(StyleSheets, PaperKitSheetIsTheSameOnEveryRun) {
    expectTheSameOnEveryRun(paperKitSheet, QStringLiteral("paper-kit.png"));
}
