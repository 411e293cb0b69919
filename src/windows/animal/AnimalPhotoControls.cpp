/*
 * Builds the photo's settings and size row as widgets that mirror DozelModel. Constructors create
 * controls with empty texts and connect them; refresh() then fills in every text, enabled state
 * and visibility from the model. A click calls a model operation or flips a model flag, so the
 * shown state changes when refresh() next runs. The size row adds a two-step path: a drag writes a
 * draft scale, and its end turns the draft into the stored one.
 */
#include "windows/animal/AnimalPhotoControls.h"

#include "localization/L10n.h"
#include "model/DozelModel.h"
#include "style/buttons/PaperChipButton.h"
#include "style/buttons/QuietPaperButton.h"
#include "style/palette/DozelPalette.h"
#include "style/type/TextStyle.h"
#include "windows/animal/AnimalPanels.h"
#include "windows/animal/AnimalTexts.h"
#include "windows/kit/PaperSpinner.h"
#include "windows/kit/PaperSwitch.h"
#include "windows/kit/Popover.h"
#include "windows/kit/SymbolButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// The label has no parent yet; it gets one once the layout it is added to belongs to a widget.
QLabel* sectionLabel() {
    auto* label = new QLabel;
    label->setFont(dozelLabel(11, FontWeight::bold));
    return label;
}

// Refreshes come often, so a button whose text is already right is left untouched.
void setTextIfChanged(QAbstractButton* button, const QString& text) {
    if (button->text() != text)
        button->setText(text);
}

} // namespace

// The model is kept by reference and must outlive this widget.
AnimalPhotoControls::AnimalPhotoControls(DozelModel& model, bool backgroundRemovalSupported,
                                         QWidget* parent)
    : QWidget(parent)
    , model(model)
    , backgroundRemovalSupported(backgroundRemovalSupported) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(9);

    // Effect header: label, preview, notes.
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    effectLabel = sectionLabel();
    header->addWidget(effectLabel);
    header->addStretch(1);
    preview = new QuietPaperButton(QString(), DozelPalette::sun);
    header->addWidget(preview);
    notesToggle = new SymbolButton(DozelSymbol::infoCircle, QSize(22, 22), 15);
    notesToggle->setSymbolColor(DozelPalette::sun);
    header->addWidget(notesToggle);
    layout->addLayout(header);
    // Inside the lambdas `this->model` is the member; plain `model` would name the constructor's
    // parameter, which is not captured.
    connect(preview, &QAbstractButton::clicked, this,
            [this] { this->model.setPreviewingPhotoEffect(!this->model.previewingPhotoEffect()); });
    notesContent = new PhotoNotesPanel(model, backgroundRemovalSupported);
    popover = new Popover(notesToggle, notesContent);
    // A popover that closes by itself must clear the flag too, or the next refresh() would open it
    // again.
    popover->onClosed = [this] { this->model.setShowingPhotoNotes(false); };
    connect(notesToggle, &QAbstractButton::clicked, this,
            [this] { this->model.setShowingPhotoNotes(!this->model.showingPhotoNotes()); });

    effects = new PaperSegmentedPicker<PhotoEffect>(
        [this] { return this->model.photoEffect(); },
        [this](PhotoEffect effect) { this->model.selectPhotoEffect(effect); });
    layout->addWidget(effects);

    outline = new PaperSwitch;
    outline->setFont(dozelType(12, FontWeight::regular));
    layout->addWidget(outline);
    connect(outline, &QAbstractButton::clicked, this, [this](bool on) {
        this->model.setRainbowOutline(on);
        // The switch shows what the model says, also after a refusal.
        refresh();
    });

    auto* version = new QHBoxLayout;
    version->setSpacing(12);
    versionLabel = sectionLabel();
    version->addWidget(versionLabel);
    versions = new PaperSegmentedPicker<bool>(
        [this] { return this->model.usingCutout(); },
        [this](bool useCutout) { this->model.selectAnimalVersion(useCutout); });
    version->addWidget(versions);
    version->addStretch(1);
    spinner = new PaperSpinner(DozelPalette::sun);
    version->addWidget(spinner);
    cancel = new QuietPaperButton(QString(), DozelPalette::sun);
    version->addWidget(cancel);
    // A local of the concrete type is needed for setLeadingSymbol(); the member only knows the
    // button as a QAbstractButton.
    auto* cutoutChip = new PaperChipButton(QString(), false);
    cutoutChip->setLeadingSymbol(DozelSymbol::crop);
    cutout = cutoutChip;
    version->addWidget(cutout);
    layout->addLayout(version);
    connect(cancel, &QAbstractButton::clicked, this,
            [this] { this->model.cancelBackgroundRemoval(); });
    // The processor is read at the click, so one given through setCutoutProcessor() after
    // construction is still used.
    connect(cutout, &QAbstractButton::clicked, this,
            [this] { this->model.beginBackgroundRemoval(cutoutProcessor); });

    refresh();
}

// Run by the constructor, by the outline switch and by the window's own refresh. It must stay
// repeatable, as it may run while nothing has changed.
void AnimalPhotoControls::refresh() {
    const bool editable = model.canEditAnimal();
    const bool removing = model.removingBackground();

    effectLabel->setText(L10n::text("照片效果"));
    setTextIfChanged(preview, L10n::text(model.previewingPhotoEffect() ? "停止预览" : "预览效果"));
    // The preview depends only on whether the cat is visible, not on the edit lock that governs
    // the controls below.
    preview->setEnabled(!model.machine().catVisible());
    const QString notesTitle = L10n::text("照片说明");
    notesToggle->setToolTip(notesTitle);
    notesToggle->setAccessibleName(notesTitle);

    effects->setOptions({{PhotoEffect::still, L10n::text("静止")},
                         {PhotoEffect::breathe, L10n::text("呼吸")},
                         {PhotoEffect::floating, L10n::text("漂浮")},
                         {PhotoEffect::roam, L10n::text("屏幕漫游")}});
    effects->setRowEnabled(editable);

    setTextIfChanged(outline, L10n::text("彩色轮廓"));
    outline->setChecked(model.rainbowOutline());
    outline->setEnabled(editable);

    versionLabel->setText(L10n::text("照片版本"));
    // The cutout option also receives whether a cutout exists; the original needs no such
    // condition.
    versions->setOptions({{false, L10n::text("原图")},
                          {true, L10n::text("抠图"), model.cutoutAnimalPhoto().has_value()}});
    versions->setRowEnabled(editable);

    // Spinner and cancel button take turns with the cutout button: while a removal runs only the
    // first two show, otherwise only the last.
    spinner->setVisible(removing);
    cancel->setVisible(removing);
    setTextIfChanged(cancel, L10n::text("取消抠图"));
    cutout->setVisible(!removing);
    setTextIfChanged(cutout, L10n::text(model.cutoutAnimalPhoto() ? "重新抠图" : "移除背景"));
    cutout->setEnabled(editable && backgroundRemovalSupported);
    // The cutout button sets its own tooltip, with a general explanation when nothing is locked,
    // so animalControls() leaves it out.
    const QString reason = AnimalTexts::lockReason(model);
    cutout->setToolTip(reason.isEmpty() ? L10n::text("本机识别所有前景主体；原图始终保留")
                                        : reason);

    // The notes follow the model while open; the popover opens and closes with its flag.
    const bool open = model.showingPhotoNotes() && isVisible();
    // The panel's refresh() stands first so that it runs even while the popover is closed and the
    // content is current on opening; refitting is only needed when an open popover's content
    // changed.
    if (notesContent->refresh() && popover->isVisible())
        popover->refit();
    popover->setOpen(open);
}

// The caller overwrites the tooltip of each widget returned here, so only controls without a
// tooltip of their own belong in the list.
std::vector<QWidget*> AnimalPhotoControls::animalControls() const {
    std::vector<QWidget*> controls{outline};
    for (auto* chip : effects->chipButtons())
        controls.push_back(chip);
    for (auto* chip : versions->chipButtons())
        controls.push_back(chip);
    return controls;
}

AnimalSizeRow::AnimalSizeRow(DozelModel& model, bool backgroundRemovalSupported, QWidget* parent)
    : QWidget(parent)
    , model(model)
    , backgroundRemovalSupported(backgroundRemovalSupported) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    label = sectionLabel();
    layout->addWidget(label);

    scale = new QSlider(Qt::Horizontal);
    scale->setRange(AnimalTexts::sliderValue(0.65), AnimalTexts::sliderValue(1.1));
    // Slider values are thousandths of the scale, as writeDraft() divides by 1000: a single step
    // of 10 is 0.01 and a page step of 50 is 0.05.
    scale->setSingleStep(10);
    scale->setPageStep(50);
    QPalette tint = scale->palette();
    // This sets the colour for all palette groups, so the disabled colour has to be set after it.
    tint.setColor(QPalette::Highlight, DozelPalette::sun);
    // Disabled, the groove's filled part loses its sun, so the slider reads as off.
    tint.setColor(QPalette::Disabled, QPalette::Highlight,
                  DozelPalette::withOpacity(DozelPalette::ink, 0.18));
    scale->setPalette(tint);
    layout->addWidget(scale, 1);

    percent = new QLabel;
    QFont digits = dozelType(12, FontWeight::semibold);
    percent->setFont(digits);
    // A fixed width keeps the slider's length steady when the percentage gains or loses a digit.
    percent->setFixedWidth(46);
    percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(percent);

    connect(scale, &QSlider::sliderMoved, this, &AnimalSizeRow::writeDraft);
    connect(scale, &QSlider::sliderReleased, this, &AnimalSizeRow::commitDraft);
    // Keys and clicks on the groove step the value without a drag: each step is committed.
    connect(scale, &QAbstractSlider::actionTriggered, this, [this](int action) {
        if (action == QAbstractSlider::SliderMove || scale->isSliderDown())
            return;
        // At this signal Qt has moved the slider's position but not yet its value, so value()
        // would still give the old step.
        writeDraft(scale->sliderPosition());
        commitDraft();
    });
    refresh();
}

// Without an editable photo no draft is written, and a following commitDraft() then finds nothing
// to do. A slider value of 850 reaches draftScale() as 0.85.
void AnimalSizeRow::writeDraft(int value) {
    if (!model.canEditAnimal() || !model.animalPhoto())
        return;
    model.setAnimalScaleDraft(AnimalTexts::draftScale(value / 1000.0));
}

void AnimalSizeRow::commitDraft() {
    const auto draft = model.animalScaleDraft();
    if (!draft)
        return;
    // The draft was copied above, so it can be cleared before the scale is stored; refresh()
    // prefers a draft and would otherwise keep showing it.
    model.setAnimalScaleDraft(std::nullopt);
    model.setAnimalScale(*draft);
}

void AnimalSizeRow::refresh() {
    label->setText(L10n::text("照片大小"));
    // A draft wins over the stored scale: with 0.8 stored and a draft of 0.9, slider and
    // percentage show 0.9.
    const double shown = model.animalScaleDraft().value_or(model.animalScale());
    // The handle is not moved while the user holds it. The blocker keeps a value that comes from
    // the model from being announced as a change of the slider.
    if (!scale->isSliderDown()) {
        const QSignalBlocker quiet(scale);
        scale->setValue(AnimalTexts::sliderValue(shown));
    }
    scale->setEnabled(model.canEditAnimal());
    scale->setAccessibleName(L10n::text("照片显示比例"));
    scale->setToolTip(AnimalTexts::photoHint(model, backgroundRemovalSupported));
    percent->setText(AnimalTexts::percentage(shown));
}

QString AnimalSizeRow::percentageText() const {
    return percent->text();
}
