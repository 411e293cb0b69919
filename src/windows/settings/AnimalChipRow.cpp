#include "windows/settings/AnimalChipRow.h"

#include "assets/pack/BuiltinCats.h"
#include "localization/L10n.h"
#include "model/DozelModel.h"
#include "style/palette/DozelPalette.h"
#include "windows/kit/SymbolButton.h"
#include "windows/settings/AnimalChip.h"
#include "windows/settings/ChipPictures.h"
#include "windows/settings/SettingsTexts.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

constexpr int spacing = 6;
constexpr int stripMargin = AnimalChipRow::stripMargin;
// How far in from a cut edge the chips fade out, saying that the row goes on there.
constexpr double fadeWidth = 22;

// A scroll area that asks for the strip's size as the strip is now. QScrollArea keeps the size
// its widget had when it was set, so a chip added later (an imported photo, an installed cat)
// would stay cut off behind the fade although the column has room for it.
class ChipStripScroll final : public QScrollArea {
public:
    QSize sizeHint() const override {
        return widget() ? widget()->sizeHint() : QScrollArea::sizeHint();
    }
};

} // namespace

AnimalChipRow::AnimalChipRow(DozelModel& model, std::function<void()> showCatCatalog,
                             QWidget* parent)
    : QWidget(parent)
    , model(model) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing - stripMargin);
    setAccessibleName(L10n::text("选择猫咪"));

    scroll = new ChipStripScroll;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(false);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    strip = new QWidget;
    strip->setAutoFillBackground(false);
    stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(stripMargin, stripMargin, stripMargin, stripMargin);
    stripLayout->setSpacing(spacing);
    scroll->setWidget(strip);
    // The scroll area paints the strip's background unless told not to; the column's ground
    // shows through.
    strip->setAutoFillBackground(false);
    scroll->setFixedHeight(AnimalChip::chipSize.height() + 2 * stripMargin);
    layout->addWidget(scroll);

    // A row cut by the column fades out at the cut; the wheel scrolls it sideways.
    fade = new QGraphicsOpacityEffect(scroll->viewport());
    fade->setOpacity(1);
    scroll->viewport()->setGraphicsEffect(fade);
    scroll->viewport()->installEventFilter(this);
    QScrollBar* bar = scroll->horizontalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, &AnimalChipRow::updateFade);
    connect(bar, &QScrollBar::rangeChanged, this, &AnimalChipRow::updateFade);

    // Ink on the pale tile, as the chips' own labels are: the column's cream would all but
    // vanish on it.
    moreCats = new SymbolButton(DozelSymbol::plusCircle, QSize(40, 26), 16);
    moreCats->setTile(SymbolButton::Tile{DozelPalette::pale,
                                         DozelPalette::withOpacity(DozelPalette::ink, 0.22), 3});
    moreCats->setSymbolColor(DozelPalette::withOpacity(DozelPalette::ink, 0.8));
    layout->addWidget(moreCats);
    layout->addStretch(1);
    connect(moreCats, &QAbstractButton::clicked, this, [showCatCatalog] {
        if (showCatCatalog)
            showCatCatalog();
    });

    rebuild();
}

QImage AnimalChipRow::pictureOf(const AnimalSource& source) const {
    if (const auto cat = source.builtinCat()) {
        if (*cat == BuiltinCat::drawn)
            return ChipPictures::drawnCat();
        return BuiltinCats::thumbnail(*cat).value_or(QImage());
    }
    if (const auto id = source.installedID())
        return model.catalogStore()->thumbnail(*id).value_or(QImage());
    if (source.isImportedAnimation())
        return model.importedSleepFrame();
    // The photo chip shows the photo as imported, also while its cutout is the one shown.
    return model.photoThumbnail();
}

void AnimalChipRow::rebuild() {
    // A chip may be the one whose click led here: it goes once its click has returned.
    for (AnimalChip* chip : chips_) {
        chip->hide();
        stripLayout->removeWidget(chip);
        chip->deleteLater();
    }
    chips_.clear();
    for (const AnimalSource& source : model.animalChoices()) {
        auto* chip = new AnimalChip(source, pictureOf(source), strip);
        const QString title = SettingsTexts::chipTitle(source, model);
        chip->setToolTip(title);
        chip->setAccessibleName(title);
        connect(chip, &QAbstractButton::clicked, this, [this, source] { choose(source); });
        stripLayout->addWidget(chip);
        // A widget added to a strip that is already on screen would appear only later.
        chip->show();
        chips_.push_back(chip);
    }
    strip->adjustSize();
    scroll->setMaximumWidth(strip->sizeHint().width());
    scroll->updateGeometry();
    const QString more = L10n::text("获取更多猫咪");
    moreCats->setToolTip(more);
    moreCats->setAccessibleName(more);
    setAccessibleName(L10n::text("选择猫咪"));
    focused.reset();
    refresh();
    // The chosen animal's chip is in view, also when it is the last of a long row.
    for (AnimalChip* chip : chips_) {
        if (chip->isSelected())
            scroll->ensureWidgetVisible(chip, stripMargin, 0);
    }
    updateFade();
    emit rebuilt();
}

bool AnimalChipRow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scroll->viewport()) {
        if (event->type() == QEvent::Resize)
            updateFade();
        if (event->type() == QEvent::Wheel) {
            // An ordinary wheel turns vertically; the row only goes sideways.
            const auto* wheel = static_cast<QWheelEvent*>(event);
            const QPoint delta = wheel->angleDelta();
            const int steps = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
            QScrollBar* bar = scroll->horizontalScrollBar();
            bar->setValue(bar->value() - steps * (AnimalChip::chipSize.width() + spacing) / 120);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void AnimalChipRow::updateFade() {
    const QScrollBar* bar = scroll->horizontalScrollBar();
    const bool before = bar->value() > bar->minimum();
    const bool after = bar->value() < bar->maximum();
    fade->setEnabled(before || after);
    const double width = std::max(1, scroll->viewport()->width());
    const double edge = std::min(0.45, fadeWidth / width);
    QLinearGradient mask(0, 0, width, 0);
    mask.setColorAt(0, before ? Qt::transparent : Qt::black);
    mask.setColorAt(edge, Qt::black);
    mask.setColorAt(1 - edge, Qt::black);
    mask.setColorAt(1, after ? Qt::transparent : Qt::black);
    fade->setOpacityMask(mask);
}

bool AnimalChipRow::fadesAtStart() const {
    const QScrollBar* bar = scroll->horizontalScrollBar();
    return bar->value() > bar->minimum();
}

bool AnimalChipRow::fadesAtEnd() const {
    const QScrollBar* bar = scroll->horizontalScrollBar();
    return bar->value() < bar->maximum();
}

void AnimalChipRow::refresh() {
    if (!focused)
        focused = model.focusedAnimalChoice();
    const bool editable = model.canEditAnimal();
    for (AnimalChip* chip : chips_) {
        chip->setSelected(chip->source() == *focused);
        chip->setEnabled(editable);
    }
}

void AnimalChipRow::selectionMayHaveChanged() {
    focused.reset();
    refresh();
}

void AnimalChipRow::choose(const AnimalSource& source) {
    if (const auto cat = source.builtinCat())
        model.selectBuiltinCat(*cat);
    else if (const auto id = source.installedID())
        model.selectInstalledCat(*id);
    else if (source.isImportedAnimation())
        model.selectAnimation(true);
    else
        model.selectPhotoAnimal();
    // The selection follows the model, whatever it decided.
    selectionMayHaveChanged();
}
