#pragma once

#include "style/symbols/DozelSymbols.h"

#include <QColor>
#include <QSize>
#include <QString>
#include <QWidget>

#include <optional>

class DozelModel;
class QAbstractButton;

// The paper pieces of the settings window, each named with all of its parameters so it looks the
// same on every redraw and in every review image.
//
// Cards and their tape are painted by the column they sit in (`PaperColumn`), behind the
// column's controls, so their shadows fall on the ground around them; a card in the layout is
// only a transparent slot that reserves the paper's room around its content.
namespace SettingsPaper {

struct CardSpec {
    double rotation; // degrees, positive clockwise
    quint64 seed;
    double roughness;
    double padding;
};
// The content on a torn-paper card.
QWidget* card(QWidget* content, CardSpec spec);

struct TapeSpec {
    double rotation;
    double width;
    double offsetY; // the strip's top edge from the card's top edge
};
// A strip of tape stuck over the top edge of a card (returns the card).
QWidget* taped(QWidget* card, TapeSpec spec);

// The product word at a title size.
QWidget* wordmark(double titleSize);
// A small tilted ink label; its text changes with the language.
QWidget* scriptTag(double tilt);
void setScriptTagText(QWidget* tag, const QString& text);

// The close-up live preview of the model's animal, 264 by 122 points.
QWidget* animalPreview(DozelModel& model);
void setPreviewAnimated(QWidget* preview, bool animated);

enum class Tone { cream, pale, sun };
QAbstractButton* tabButton(Tone tone, bool expands);
// A tab button with a symbol in a colour of its own before its title.
QAbstractButton* tabButton(Tone tone, bool expands, DozelSymbol symbol, QColor symbolColor);
// A quiet text link in a colour, optionally with a symbol before it in the same colour.
QAbstractButton* quietButton(QColor color, std::optional<DozelSymbol> symbol = std::nullopt);

// The faint hand-drawn rule between groups of controls.
QWidget* divider();
// A wobbly rule in a frame of its own.
QWidget* greaseRule(QColor color, double lineWidth, quint64 seed, QSize frame);

} // namespace SettingsPaper

// A window column on its part of the window's painted ground, which paints the cards and tape of
// the slots inside it.
class PaperColumn final : public QWidget {
    Q_OBJECT

public:
    explicit PaperColumn(QWidget* column, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
