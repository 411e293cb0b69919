#include "windows/settings/SettingsPaper.h"

#include "overlay/AnimalArtwork.h"
#include "style/brand/DozelWordmark.h"
#include "style/buttons/PaperTabButton.h"
#include "style/buttons/QuietPaperButton.h"
#include "style/palette/DozelPalette.h"
#include "style/paper/GreaseRule.h"
#include "style/paper/PaintedGround.h"
#include "style/paper/PaperCard.h"
#include "style/paper/ScriptTag.h"
#include "style/paper/TapeStrip.h"
#include "style/type/TextStyle.h"

#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

namespace {

// The transparent room of a card in a column's layout; the column paints its paper.
class CardSlot final : public QWidget {
public:
    CardSlot(QWidget* content, SettingsPaper::CardSpec spec)
        : paper(spec.rotation, spec.seed, spec.roughness, spec.padding) {
        auto* layout = new QVBoxLayout(this);
        const int padding = static_cast<int>(std::lround(spec.padding));
        layout->setContentsMargins(padding, padding, padding, padding);
        layout->addWidget(content);
    }

    // The card's content rectangle and its paper, in the column's coordinates.
    void paint(QPainter& painter, QWidget* column) const {
        const QRectF slot(mapTo(column, QPoint(0, 0)), size());
        const double padding = paper.padding();
        const QRectF content = slot.adjusted(padding, padding, -padding, -padding);
        paper.paint(painter, content);
        if (tape) {
            // The strip hangs from the card's top edge, shifted by its offset.
            const QPointF centre(slot.center().x(),
                                 slot.top() + TapeStrip::height / 2 + tapeOffset);
            tape->paint(painter, centre);
        }
    }

    PaperCard paper;
    std::optional<TapeStrip> tape;
    double tapeOffset = 0;

protected:
    // The turned paper and its shadow reach past the slot, and Qt repaints only the slot's own
    // old and new rectangles: when a card moves, changes size, shows or hides (the animal
    // window's plate shrinks as the photo controls appear), its column paints again all over,
    // or slivers of the old paper and shadow stay on the ground.
    void moveEvent(QMoveEvent*) override { repaintColumn(); }
    void resizeEvent(QResizeEvent*) override { repaintColumn(); }
    void showEvent(QShowEvent*) override { repaintColumn(); }
    void hideEvent(QHideEvent*) override { repaintColumn(); }

private:
    void repaintColumn() {
        for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
            if (auto* column = qobject_cast<PaperColumn*>(up)) {
                column->update();
                return;
            }
        }
    }
};

// The script tag as a widget: the tag is laid out again only when its text changes.
class ScriptTagLabel final : public QWidget {
public:
    explicit ScriptTagLabel(double tilt)
        : tilt(tilt)
        , tag(QString(), tilt) {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    void setText(const QString& text) {
        if (text == tag.text())
            return;
        tag = ScriptTag(text, tilt);
        setAccessibleName(text);
        // A little room for the corners of the turned box.
        setFixedSize(QSize(static_cast<int>(std::ceil(tag.size().width())) + 2 * corner,
                           static_cast<int>(std::ceil(tag.size().height())) + 2 * corner));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        tag.paint(painter, QPointF(corner, corner));
    }

private:
    static constexpr int corner = 2;
    double tilt;
    ScriptTag tag;
};

class RuleWidget final : public QWidget {
public:
    RuleWidget(QColor color, double lineWidth, quint64 seed)
        : rule(color, lineWidth, seed) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        rule.paint(painter, QRectF(rect()));
    }

private:
    GreaseRule rule;
};

class DividerWidget final : public QWidget {
public:
    DividerWidget() { setFixedHeight(static_cast<int>(PaperDivider::height)); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        divider.paint(painter, QRectF(rect()));
    }

private:
    PaperDivider divider;
};

} // namespace

namespace SettingsPaper {

QWidget* card(QWidget* content, CardSpec spec) {
    return new CardSlot(content, spec);
}

QWidget* taped(QWidget* card, TapeSpec spec) {
    auto* slot = static_cast<CardSlot*>(card);
    slot->tape.emplace(spec.rotation, spec.width);
    slot->tapeOffset = spec.offsetY;
    return card;
}

QWidget* wordmark(double titleSize) {
    return new DozelWordmark(titleSize);
}

QWidget* scriptTag(double tilt) {
    return new ScriptTagLabel(tilt);
}

void setScriptTagText(QWidget* tag, const QString& text) {
    static_cast<ScriptTagLabel*>(tag)->setText(text);
}

QWidget* animalPreview(DozelModel& model) {
    AnimalArtworkFields fields;
    fields.closeUpAnimal = true;
    auto* preview = new AnimalArtwork(&model, fields);
    preview->setFixedSize(264, 122);
    return preview;
}

void setPreviewAnimated(QWidget* preview, bool animated) {
    auto* artwork = static_cast<AnimalArtwork*>(preview);
    if (artwork->fields().animated != animated)
        artwork->setAnimated(animated);
}

namespace {

PaperTone toneOf(Tone tone) {
    switch (tone) {
    case Tone::cream:
        return PaperTone::cream;
    case Tone::pale:
        return PaperTone::pale;
    case Tone::sun:
        break;
    }
    return PaperTone::sun;
}

} // namespace

QAbstractButton* tabButton(Tone tone, bool expands) {
    return new PaperTabButton(QString(), toneOf(tone), expands);
}

QAbstractButton* tabButton(Tone tone, bool expands, DozelSymbol symbol, QColor symbolColor) {
    auto* tab = new PaperTabButton(QString(), toneOf(tone), expands);
    tab->setLeadingSymbol(symbol, symbolColor);
    return tab;
}

QAbstractButton* quietButton(QColor color, std::optional<DozelSymbol> symbol) {
    auto* link = new QuietPaperButton(QString(), color);
    link->setLeadingSymbol(symbol);
    return link;
}

QWidget* divider() {
    return new DividerWidget;
}

QWidget* greaseRule(QColor color, double lineWidth, quint64 seed, QSize frame) {
    auto* rule = new RuleWidget(color, lineWidth, seed);
    rule->setFixedSize(frame);
    return rule;
}

} // namespace SettingsPaper

PaperColumn::PaperColumn(QWidget* column, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(column);
}

void PaperColumn::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.setRenderHint(QPainter::Antialiasing);
    PaintedGround::paintInWindow(painter, *this);
    // Cards in the order they were made, which is the order they stack in.
    for (const QWidget* child : findChildren<QWidget*>()) {
        const auto* slot = dynamic_cast<const CardSlot*>(child);
        if (slot && slot->isVisible())
            slot->paint(painter, this);
    }
}
