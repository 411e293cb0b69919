#include "windows/settings/AnimalChipRow.h"

#include "assets/pack/BuiltinCats.h"
#include "localization/L10n.h"
#include "model/DozelModel.h"
#include "style/palette/DozelPalette.h"
#include "windows/kit/SymbolButton.h"
#include "windows/settings/AnimalChip.h"
#include "windows/settings/ChipPictures.h"
#include "windows/settings/SettingsTexts.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>

namespace {

constexpr int spacing = 6;
constexpr int stripMargin = AnimalChipRow::stripMargin;

} // namespace

AnimalChipRow::AnimalChipRow(DozelModel& model, std::function<void()> showCatCatalog,
                             QWidget* parent)
    : QWidget(parent)
    , model(model) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing - stripMargin);
    setAccessibleName(L10n::text("选择猫咪"));

    scroll = new QScrollArea;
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

    moreCats = new SymbolButton(DozelSymbol::plusCircle, QSize(40, 26), 16);
    moreCats->setTile(SymbolButton::Tile{DozelPalette::pale,
                                         DozelPalette::withOpacity(DozelPalette::ink, 0.22), 3});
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
    if (const auto& photo = model.originalAnimalPhoto())
        return photo->image;
    return {};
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
    const QString more = L10n::text("获取更多猫咪");
    moreCats->setToolTip(more);
    moreCats->setAccessibleName(more);
    setAccessibleName(L10n::text("选择猫咪"));
    focused.reset();
    refresh();
    emit rebuilt();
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
