#include "windows/settings/SettingsPaper.h"

#include "overlay/AnimalArtwork.h"
#include "style/palette/DozelPalette.h"
#include "style/type/TextStyle.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace SettingsPaper {

QWidget* card(QWidget* content, CardSpec spec) {
    auto* holder = new QWidget;
    holder->setAutoFillBackground(true);
    QPalette palette = holder->palette();
    palette.setColor(QPalette::Window, DozelPalette::cream);
    holder->setPalette(palette);
    auto* layout = new QVBoxLayout(holder);
    const int padding = static_cast<int>(spec.padding);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->addWidget(content);
    return holder;
}

QWidget* taped(QWidget* card, TapeSpec) {
    return card;
}

QWidget* wordmark(double titleSize) {
    auto* label = new QLabel(QStringLiteral("Dozel"));
    label->setFont(dozelDisplay(titleSize, FontWeight::heavy));
    return label;
}

QLabel* scriptTag(double) {
    auto* label = new QLabel;
    label->setFont(dozelLabel(10, FontWeight::bold));
    return label;
}

void setScriptTagText(QLabel* tag, const QString& text) {
    if (tag->text() != text.toUpper())
        tag->setText(text.toUpper());
}

QWidget* animalPreview(DozelModel& model) {
    AnimalArtworkFields fields;
    fields.closeUpAnimal = true;
    auto* preview = new AnimalArtwork(&model, fields);
    preview->setFixedSize(264, 122);
    return preview;
}

void setPreviewAnimated(QWidget* preview, bool animated, bool reduceMotion) {
    auto* artwork = static_cast<AnimalArtwork*>(preview);
    artwork->setReduceMotion(reduceMotion);
    if (artwork->fields().animated != animated)
        artwork->setAnimated(animated);
}

QAbstractButton* tabButton(Tone, bool) {
    auto* button = new QPushButton;
    button->setFont(dozelLabel(13, FontWeight::bold));
    return button;
}

QAbstractButton* tabButton(Tone tone, bool expands, DozelSymbol symbol, QColor symbolColor) {
    auto* button = tabButton(tone, expands);
    button->setIcon(symbolIcon(symbol, symbolColor));
    return button;
}

QAbstractButton* quietButton(QColor, DozelSymbol symbol) {
    auto* button = new QPushButton;
    button->setFlat(true);
    button->setIcon(symbolIcon(symbol, DozelPalette::sun));
    button->setFont(dozelType(12, FontWeight::medium));
    return button;
}

QWidget* divider() {
    auto* line = new QWidget;
    line->setFixedHeight(4);
    return line;
}

QWidget* greaseRule(QColor, double, quint64, QSize frame) {
    auto* rule = new QWidget;
    rule->setFixedSize(frame);
    return rule;
}

void paintGround(QWidget* widget) {
    QPainter painter(widget);
    painter.fillRect(widget->rect(), DozelPalette::ground);
}

} // namespace SettingsPaper
