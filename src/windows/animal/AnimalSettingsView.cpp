/*
 * Lays out the animal window and keeps it in step with DozelModel. The constructor builds header,
 * plate, source row, photo settings, size row, notice and footer once, then connects the model's
 * changed signal to refresh(). Controls and drops only call the model; refresh() reads the result
 * back and sets texts, enabled states, visible slots and popovers. Optional sections sit in slots
 * that are hidden and shown rather than rebuilt. refresh() uses nearly every widget pointer, so it
 * may first run only after all sections exist.
 */
#include "windows/animal/AnimalSettingsView.h"

#include "localization/L10n.h"
#include "model/DozelModel.h"
#include "overlay/AnimalArtwork.h"
#include "style/buttons/PaperTabButton.h"
#include "style/buttons/QuietPaperButton.h"
#include "style/palette/DozelPalette.h"
#include "style/type/TextStyle.h"
#include "windows/animal/AnimalPanels.h"
#include "windows/animal/AnimalPhotoControls.h"
#include "windows/animal/AnimalTexts.h"
#include "windows/animal/PaperSegmentedPicker.h"
#include "windows/kit/DialogFileChooser.h"
#include "windows/kit/FittedLabel.h"
#include "windows/kit/FocusRing.h"
#include "windows/kit/NoticeNote.h"
#include "windows/kit/PaperSpinner.h"
#include "windows/kit/Popover.h"
#include "windows/kit/SymbolButton.h"
#include "windows/kit/WindowInk.h"
#include "windows/settings/SettingsPaper.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QVBoxLayout>

namespace {

// A section with its room above it; hiding the slot takes the room away too.
QWidget* slotWith(QWidget* section, int spaceAbove) {
    auto* slot = new QWidget;
    auto* layout = new QVBoxLayout(slot);
    layout->setContentsMargins(0, spaceAbove, 0, 0);
    layout->setSpacing(0);
    // The slot becomes the section's parent. Callers hide the slot but refresh the section, so
    // they keep a pointer to each.
    layout->addWidget(section);
    return slot;
}

// Tests isHidden() and not isVisible(), because a child of a window that is not on screen is
// invisible without being hidden itself. The two values are opposites when all is well, so
// equality means a change is due: shown true and isHidden() true leads to setVisible(true).
void setShown(QWidget* widget, bool shown) {
    if (widget->isHidden() == shown)
        widget->setVisible(shown);
}

// Leaves a button alone when its text is already right, since refresh() runs at every model
// change.
void setTextIfChanged(QAbstractButton* button, const QString& text) {
    if (button->text() != text)
        button->setText(text);
}

// The plate's picture frame: 486 by 232 points when the window has the room, lower (never below
// half) when the photo's settings and the source row are shown together with the window's larger
// controls; the artwork scales its 20:11 picture into whatever it gets.
class PlateFrame final : public QWidget {
public:
    static constexpr QSize preferred{486, 232};

    explicit PlateFrame(QWidget* artwork) {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        // The width is the same in minimum and maximum, and the height may shrink from 232 to 116,
        // so only the height gives way when the window is full.
        setMinimumSize(preferred.width(), preferred.height() / 2);
        setMaximumSize(preferred);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(artwork);
    }

    // Both hints are overridden so that the frame's own sizes count in the outer layout and not
    // those of the artwork inside.
    QSize sizeHint() const override { return preferred; }
    QSize minimumSizeHint() const override { return minimumSize(); }
};

// The one local file or folder a drop carries, if it carries exactly that.
std::optional<QFileInfo> droppedItem(const QMimeData* data) {
    // Several items are refused as a whole; none of them is picked out.
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1)
        return std::nullopt;
    const QUrl url = data->urls().first();
    if (!url.isLocalFile())
        return std::nullopt;
    // The path must exist and be a folder or a regular file, so dropEvent() can treat whatever is
    // not a folder as a file.
    QFileInfo item(url.toLocalFile());
    if (!item.exists() || (!item.isDir() && !item.isFile()))
        return std::nullopt;
    return item;
}

} // namespace

AnimalSettingsView::AnimalSettingsView(DozelModel& model, bool backgroundRemovalSupported,
                                       QWidget* parent)
    : QWidget(parent)
    , model(model)
    , backgroundRemovalSupported(backgroundRemovalSupported)
    , chooser(std::make_shared<DialogFileChooser>(this)) {
    setFixedSize(contentSize);
    WindowInk::applyWindowType(*this);
    WindowInk::setForeground(*this, DozelPalette::cream);
    setAcceptDrops(true);
    model.setFileChooser(chooser);

    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(28, 28, 28, 16);
    layout->setSpacing(0);
    layout->addWidget(makeHeader());
    layout->addSpacing(14);
    layout->addWidget(makePlate());
    layout->addWidget(slotWith(makeSourceRow(), 14));
    // Takes the slot just added, as the layout's last item. Nothing may be added between these two
    // lines, or `source` would point to another widget, or to null for a spacer.
    source = layout->itemAt(layout->count() - 1)->widget();
    photo = new AnimalPhotoControls(model, backgroundRemovalSupported);
    photoSlot = slotWith(photo, 14);
    layout->addWidget(photoSlot);
    size = new AnimalSizeRow(model, backgroundRemovalSupported);
    sizeSlot = slotWith(size, 12);
    layout->addWidget(sizeSlot);
    note = new NoticeNote;
    noticeSlot = slotWith(note, 10);
    layout->addWidget(noticeSlot);
    // The stretch takes up the room that hidden slots leave, so the footer stays at the bottom;
    // the 12 points after it remain as the least gap.
    layout->addStretch(1);
    layout->addSpacing(12);
    layout->addWidget(makeFooter());

    auto* ground = new QVBoxLayout(this);
    ground->setContentsMargins(0, 0, 0, 0);
    ground->addWidget(new PaperColumn(content));

    focusRing = new FocusRing(this);
    // Connected only now that every widget refresh() touches has been made. The call that follows
    // fills in the texts, which are empty until then.
    connect(&model, &DozelModel::changed, this, &AnimalSettingsView::refresh);
    refresh();
}

AnimalSettingsView::~AnimalSettingsView() = default;

QWidget* AnimalSettingsView::makeHeader() {
    auto* header = new QWidget;
    auto* layout = new QVBoxLayout(header);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    title = new FittedLabel(0.75);
    title->setFont(dozelDisplay(24, FontWeight::bold));
    title->setColor(DozelPalette::cream);
    layout->addWidget(title);
    subtitle = new QLabel;
    subtitle->setWordWrap(true);
    subtitle->setFont(dozelType(12, FontWeight::regular));
    WindowInk::setForeground(*subtitle, DozelPalette::pale);
    layout->addWidget(subtitle);
    return header;
}

QWidget* AnimalSettingsView::makePlate() {
    auto* content = new QWidget;
    // The card's content is written in ink, unlike the cream set for the rest of the view.
    WindowInk::setForeground(*content, DozelPalette::ink);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Starts as a close-up; refresh() switches the fields when the effect preview starts or ends.
    AnimalArtworkFields fields;
    fields.closeUpAnimal = true;
    artwork = new AnimalArtwork(&model, fields);
    layout->addWidget(new PlateFrame(artwork));
    layout->addSpacing(8);
    layout->addWidget(SettingsPaper::divider());

    auto* row = new QHBoxLayout;
    row->setContentsMargins(9, 8, 9, 8);
    row->setSpacing(8);
    caption = new FittedLabel(0.75);
    caption->setFont(dozelType(12, FontWeight::semibold));
    caption->setColor(DozelPalette::ink);
    // As wide as its text, narrower (and then smaller) only when the row is too short.
    caption->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    row->addWidget(caption);
    info = new SymbolButton(DozelSymbol::infoCircle, QSize(18, 18), 13);
    info->setSymbolColor(DozelPalette::stamp);
    row->addWidget(info);
    // The stretch comes after the info button, so caption and button stay together on the left and
    // the free room falls to their right.
    row->addStretch(1);
    layout->addLayout(row);

    provenanceContent = new ProvenancePanel;
    provenancePop = new Popover(info, provenanceContent);
    // Clears the flag when the popover closes by itself; refresh() opens it from that flag and
    // would bring it back.
    provenancePop->onClosed = [this] { model.setShowingAnimalProvenance(false); };
    // The click flips only the flag. The popover itself is opened or closed by refresh().
    connect(info, &QAbstractButton::clicked, this,
            [this] { model.setShowingAnimalProvenance(!model.showingAnimalProvenance()); });

    // The tape wraps the card and the card wraps the content, so the outermost widget is the one
    // returned for the window's layout.
    auto* card = SettingsPaper::card(content, {-0.35, 41, 1.2, 9});
    return SettingsPaper::taped(card, {-2.4, 78, 0});
}

QWidget* AnimalSettingsView::makeSourceRow() {
    auto* row = new QWidget;
    auto* layout = new QVBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    sourceLabel = new QLabel;
    sourceLabel->setFont(dozelLabel(11, FontWeight::bold));
    top->addWidget(sourceLabel);
    top->addStretch(1);
    sourcePreview = new QuietPaperButton(QString(), DozelPalette::sun);
    top->addWidget(sourcePreview);
    layout->addLayout(top);
    connect(sourcePreview, &QAbstractButton::clicked, this,
            [this] { model.setPreviewingPhotoEffect(!model.previewingPhotoEffect()); });

    // True stands for the pack and false for the photo, both here and in the options refresh()
    // sets. The selection is read from whether the model has an animation pack now.
    sourceChoice =
        new PaperSegmentedPicker<bool>([this] { return model.animationPack().has_value(); },
                                       [this](bool usePack) { model.selectAnimation(usePack); });
    layout->addWidget(sourceChoice);
    return row;
}

QWidget* AnimalSettingsView::makeFooter() {
    auto* footer = new QWidget;
    auto* layout = new QVBoxLayout(footer);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    auto* imports = new QHBoxLayout;
    imports->setSpacing(10);
    // Each import button is made through a local of its concrete type to give it a symbol, then
    // kept as a plain QAbstractButton.
    auto* photoTab = new PaperTabButton(QString(), PaperTone::sun);
    photoTab->setLeadingSymbol(DozelSymbol::photo);
    importPhoto = photoTab;
    imports->addWidget(importPhoto);
    // Each spinner sits right after its own button, and refresh() shows it only while that import
    // runs.
    photoSpinner = new PaperSpinner(DozelPalette::sun);
    imports->addWidget(photoSpinner);
    auto* packTab = new PaperTabButton(QString(), PaperTone::cream);
    packTab->setLeadingSymbol(DozelSymbol::filmStack);
    importPack = packTab;
    imports->addWidget(importPack);
    packSpinner = new PaperSpinner(DozelPalette::sun);
    imports->addWidget(packSpinner);
    imports->addStretch(1);
    layout->addLayout(imports);
    connect(importPhoto, &QAbstractButton::clicked, this, [this] { model.chooseAnimalPhoto(); });
    connect(importPack, &QAbstractButton::clicked, this, [this] { model.chooseAnimationPack(); });

    auto* links = new QHBoxLayout;
    links->setSpacing(8);
    links->addStretch(1);
    auto* restoreLink = new QuietPaperButton(QString(), DozelPalette::pale);
    restoreLink->setLeadingSymbol(DozelSymbol::arrowCounterclockwise);
    restore = restoreLink;
    links->addWidget(restore);
    layout->addLayout(links);
    connect(restore, &QAbstractButton::clicked, this, [this] { model.restoreBuiltInAnimal(); });
    return footer;
}

// The panel has no parent, so the caller must take ownership. Without a pack it is returned as
// constructed, with nothing shown in it.
QWidget* AnimalSettingsView::provenance(const DozelModel& model) {
    auto* panel = new ProvenancePanel;
    if (const auto pack = model.animationPack())
        panel->show(*pack, model.animalSource());
    return panel;
}

// Also returned without a parent. This panel keeps a reference to the model, so the model must
// outlive it.
QWidget* AnimalSettingsView::photoNotes(const DozelModel& model, bool backgroundRemovalSupported) {
    return new PhotoNotesPanel(model, backgroundRemovalSupported);
}

QString AnimalSettingsView::captionText() const {
    return caption->text();
}

void AnimalSettingsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // refresh() opens popovers only while the view is visible. A flag that was set before the
    // window appeared therefore takes effect here.
    refresh();
}

void AnimalSettingsView::refresh() {
    const bool editable = model.canEditAnimal();
    // A reference into the model, not a copy; it serves only for the length of this refresh, which
    // reads the model and changes nothing in it.
    const AnimalSource& current = model.animalSource();
    const auto pack = model.animationPack();

    title->setText(L10n::text("换成你的休息伙伴"));
    const QString subtitleText = AnimalTexts::subtitle(current);
    if (subtitle->text() != subtitleText)
        subtitle->setText(subtitleText);

    // The plate: a still close-up, or the animation while the effect preview runs.
    if (artwork->fields().animated != model.previewingPhotoEffect()) {
        AnimalArtworkFields fields = artwork->fields();
        fields.animated = model.previewingPhotoEffect();
        fields.closeUpAnimal = !fields.animated;
        artwork->setFields(fields);
    }
    if (const QString text = AnimalTexts::caption(model); text != caption->text()) {
        caption->setText(text);
        // The info button follows the caption's end.
        caption->updateGeometry();
    }
    info->setVisible(pack.has_value());
    const QString infoTitle = L10n::text("素材信息");
    info->setToolTip(infoTitle);
    info->setAccessibleName(infoTitle);
    // The order matters: the pack is tested before it is dereferenced, show() then runs even while
    // the popover is closed so its content is current on opening, and the popover is refitted only
    // if it is open and something changed.
    if (pack && provenanceContent->show(*pack, current) && provenancePop->isVisible())
        provenancePop->refit();
    // Without a pack the popover closes even if its flag is still set, since there is nothing to
    // describe.
    provenancePop->setOpen(pack && model.showingAnimalProvenance() && isVisible());

    // The choice needs an imported pack and an animal that is a photo or an imported animation.
    // With a photo in use and a pack imported the row shows; with an animal of neither kind it is
    // hidden although the pack is there. A built-in twin of the pack hides it as well.
    const bool showSource = model.importedPack() &&
                            (current.isPhoto() || current.isImportedAnimation()) &&
                            !model.builtInTwinOfImportedPack();
    setShown(source, showSource);
    sourceLabel->setText(L10n::text("动物来源"));
    setTextIfChanged(sourcePreview,
                     L10n::text(model.previewingPhotoEffect() ? "停止预览" : "预览动画"));
    // Unlike the preview button in the photo's settings, this one needs a pack and an animal that
    // may be changed.
    sourcePreview->setEnabled(pack.has_value() && editable);
    sourceChoice->setOptions({{false, L10n::text("你的本地照片")}, {true, L10n::text("动画包")}});
    sourceChoice->setRowEnabled(editable);

    // The slot is set before the photo controls refresh, because they open their notes only while
    // visible; hiding the slot first lets that refresh close the notes popover.
    setShown(photoSlot, current.isPhoto() && model.originalAnimalPhoto());
    photo->refresh();
    // The size row follows the photo on display, a different condition from that of the settings
    // above it, so either can show without the other.
    setShown(sizeSlot, model.displayedPhoto() != nullptr);
    size->refresh();

    if (const auto notice = AnimalTexts::notice(model)) {
        note->show(notice->text, notice->alert ? DozelPalette::alert : DozelPalette::secondary);
        setShown(noticeSlot, true);
    } else {
        // The note keeps its last text while hidden; show() replaces it before the slot appears
        // again.
        setShown(noticeSlot, false);
    }

    setTextIfChanged(importPhoto, L10n::text(model.importingAnimal() ? "正在导入…" : "导入照片…"));
    importPhoto->setEnabled(editable);
    setShown(photoSpinner, model.importingAnimal());
    setTextIfChanged(importPack,
                     L10n::text(model.importingAnimation() ? "读取动画…" : "导入动画包…"));
    importPack->setEnabled(editable);
    setShown(packSpinner, model.importingAnimation());
    setTextIfChanged(restore, L10n::text("恢复默认猫咪"));
    // Restoring needs both permission to edit and something to restore.
    restore->setEnabled(editable && !AnimalTexts::nothingToRestore(model));

    // While the animal may not change, the disabled controls say why when pointed at.
    const QString why = AnimalTexts::lockReason(model);
    std::vector<QWidget*> locked{importPhoto, importPack, restore, sourcePreview};
    for (auto* chip : sourceChoice->chipButtons())
        locked.push_back(chip);
    for (QWidget* control : photo->animalControls())
        locked.push_back(control);
    for (QWidget* control : locked)
        control->setToolTip(why);
}

// Qt delivers no drop to a widget that did not accept the drag, so a refusal here also keeps
// dropEvent() from being called.
void AnimalSettingsView::dragEnterEvent(QDragEnterEvent* event) {
    // Only one local photo file or pack folder, and only while the animal may change.
    if (droppedItem(event->mimeData()) && model.canEditAnimal())
        event->acceptProposedAction();
}

void AnimalSettingsView::dropEvent(QDropEvent* event) {
    // The item is examined again, since the file may have gone between the start of the drag and
    // the drop.
    const auto item = droppedItem(event->mimeData());
    if (!item)
        return;
    event->acceptProposedAction();
    // A folder is imported as an animation pack and a file as a photo; droppedItem() lets nothing
    // else through.
    if (item->isDir())
        model.importAnimationFolder(item->absoluteFilePath());
    else
        model.importAnimalFile(item->absoluteFilePath());
}
