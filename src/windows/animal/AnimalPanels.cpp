/*
 * Fills two columns of notes about an animal: where an animation pack comes from, and how a photo
 * is treated. The constructors build the labels once, top to bottom; show() and refresh() then
 * only replace texts and visibility, and return whether anything changed so that the caller can
 * react. The provenance column stays empty until its first show(), while the photo column fills
 * itself on construction.
 */
#include "windows/animal/AnimalPanels.h"

#include "localization/L10n.h"
#include "model/DozelModel.h"
#include "style/palette/DozelPalette.h"
#include "style/type/TextStyle.h"
#include "windows/animal/AnimalTexts.h"
#include "windows/kit/NotesLayout.h"
#include "windows/settings/SettingsPaper.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

using NotesLayout::setShown;
using NotesLayout::setText;

ProvenancePanel::ProvenancePanel(QWidget* parent)
    : QWidget(parent) {
    QVBoxLayout* layout = NotesLayout::column(this, panelWidth);
    origin = NotesLayout::wrappingLine();
    origin->setFont(dozelDisplay(14, FontWeight::bold));
    layout->addWidget(origin);
    author = NotesLayout::wrappingLine();
    layout->addWidget(author);
    counts = new QLabel;
    QFont digits = font();
    counts->setFont(digits);
    layout->addWidget(counts);
    limits = NotesLayout::wrappingLine();
    layout->addWidget(limits);
    layout->addWidget(SettingsPaper::divider());
    playback = NotesLayout::wrappingLine();
    layout->addWidget(playback);
    notesTitle = new QLabel;
    notesTitle->setFont(dozelLabel(10, FontWeight::bold));
    // A label draws its text in the WindowText colour, so a changed copy of its palette is enough
    // to tint this title alone.
    QPalette stamp = notesTitle->palette();
    stamp.setColor(QPalette::WindowText, DozelPalette::stamp);
    notesTitle->setPalette(stamp);
    layout->addWidget(notesTitle);

    rights = new QScrollArea;
    rights->setFrameShape(QFrame::NoFrame);
    // The label follows the width of the viewport, so long text wraps and only ever needs to
    // scroll vertically.
    rights->setWidgetResizable(true);
    rights->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rights->viewport()->setAutoFillBackground(false);
    rights->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    rightsText = NotesLayout::wrappingLine();
    rightsText->setFont(dozelType(11, FontWeight::regular));
    rights->setWidget(rightsText);
    // Has to come after setWidget(), which switches background filling on for the widget it is
    // given; the box would otherwise cover the page behind it.
    rightsText->setAutoFillBackground(false);
    layout->addWidget(rights);
}

// Each setter's result is joined with |=, which always runs the call. A short-circuiting || would
// skip the remaining labels after the first change.
bool ProvenancePanel::show(const AnimationPack& pack, const AnimalSource& source) {
    const AnimationManifest& manifest = pack.manifest();
    bool changed = setText(origin, AnimalTexts::provenanceOrigin(source));
    changed |= setText(author, AnimalTexts::filled("作者：{0}", manifest.author));
    changed |= setText(counts, AnimalTexts::provenanceCounts(pack));
    changed |= setText(limits, L10n::text("最多 32 张不同帧，本机保存，不上传。"));
    changed |= setText(playback, L10n::text("按素材包帧序列播放，透明区域逐帧命中。"));
    changed |= setText(notesTitle, L10n::text("素材来源与转换记录"));
    changed |= setText(rightsText, manifest.rights);
    if (changed) {
        // The rights box is as tall as its text, up to its limit; beyond that it scrolls.
        const int textHeight = rightsText->heightForWidth(textWidth);
        // Never less than one pixel, so a text height of 0 or -1 still gives a valid box. Text
        // exactly as tall as the limit fits and gets no scroll bar.
        rights->setFixedHeight(std::min(rightsHeight, std::max(1, textHeight)));
        rights->setVerticalScrollBarPolicy(textHeight > rightsHeight ? Qt::ScrollBarAlwaysOn
                                                                     : Qt::ScrollBarAlwaysOff);
    }
    return changed;
}

QString ProvenancePanel::countsText() const {
    return counts->text();
}

PhotoNotesPanel::PhotoNotesPanel(const DozelModel& model, bool backgroundRemovalSupported,
                                 QWidget* parent)
    : QWidget(parent)
    , model(model)
    , backgroundRemovalSupported(backgroundRemovalSupported) {
    QVBoxLayout* layout = NotesLayout::column(this, panelWidth);
    title = NotesLayout::wrappingLine();
    title->setFont(dozelDisplay(14, FontWeight::bold));
    layout->addWidget(title);
    hint = NotesLayout::wrappingLine();
    layout->addWidget(hint);
    roaming = NotesLayout::wrappingLine();
    layout->addWidget(roaming);
    outline = NotesLayout::wrappingLine();
    layout->addWidget(outline);
    layout->addWidget(SettingsPaper::divider());
    status = NotesLayout::wrappingLine();
    layout->addWidget(status);
    // Comes last because it writes to all the labels created above.
    refresh();
}

// Reads the model's present state at each call, so it must be called again after the photo
// settings or the background removal change.
bool PhotoNotesPanel::refresh() {
    bool changed = setText(title, L10n::text("照片说明"));
    changed |= setText(hint, AnimalTexts::photoHint(model, backgroundRemovalSupported));
    changed |= setText(roaming, L10n::text("漫游在当前屏幕内移动；此处预览照片呼吸与轮廓。"));
    // The text is set even while the line is hidden, so it is already right when the effect is
    // switched on; the outline line works the same way.
    changed |= setShown(roaming, model.photoEffect() == PhotoEffect::roam);
    changed |= setText(outline, L10n::text("彩色轮廓不拦截点击；照片透明处仍可穿透。"));
    changed |= setShown(outline, model.rainbowOutline());
    changed |= setText(
        status, AnimalTexts::cutoutStatus(model.removingBackground(), backgroundRemovalSupported));
    return changed;
}

// The status label is the last one added to the column, and its text is returned as currently set.
QString PhotoNotesPanel::lastLine() const {
    return status->text();
}
