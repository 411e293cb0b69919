#pragma once

#include "windows/kit/DozelSymbols.h"

#include <QColor>
#include <QSize>
#include <QString>

class DozelModel;
class QAbstractButton;
class QLabel;
class QWidget;

// The paper pieces of the settings window, each named with all of its parameters so it looks the
// same on every redraw and in every review image.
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
    double offsetY; // from the card's top edge
};
// A strip of tape stuck over the top edge of a card.
QWidget* taped(QWidget* card, TapeSpec spec);

// The product word at a title size.
QWidget* wordmark(double titleSize);
// A small tilted ink label; its text changes with the language.
QLabel* scriptTag(double tilt);
void setScriptTagText(QLabel* tag, const QString& text);

// The close-up live preview of the model's animal, 264 by 122 points.
QWidget* animalPreview(DozelModel& model);
void setPreviewAnimated(QWidget* preview, bool animated, bool reduceMotion);

enum class Tone { cream, pale, sun };
QAbstractButton* tabButton(Tone tone, bool expands);
QAbstractButton* quietButton(QColor color, DozelSymbol symbol);
// A tab button with a symbol before its title.
QAbstractButton* tabButton(Tone tone, bool expands, DozelSymbol symbol, QColor symbolColor);

// The faint hand-drawn rule between groups of controls.
QWidget* divider();
// A wobbly rule in a frame of its own.
QWidget* greaseRule(QColor color, double lineWidth, quint64 seed, QSize frame);

// The painted ground behind a window column.
void paintGround(QWidget* widget);

} // namespace SettingsPaper
