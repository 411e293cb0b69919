#include "windows/animal/AnimalPanels.h"

#include "app/model/DozelModel.h"
#include "localization/L10n.h"
#include "style/palette/DozelPalette.h"
#include "style/type/DozelType.h"
#include "style/type/TextStyle.h"
#include "windows/animal/AnimalTexts.h"
#include "windows/settings/SettingsPaper.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QLabel* wrapping(QWidget* parent = nullptr) {
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

bool setText(QLabel* label, const QString& text) {
    if (label->text() == text)
        return false;
    label->setText(text);
    return true;
}

bool setShown(QWidget* widget, bool shown) {
    if (widget->isHidden() != shown)
        return false;
    widget->setVisible(shown);
    return true;
}

constexpr int panelPadding = 16;

// The popovers' mono body text, tracked a little, in ink; `width` is the text's, the padding
// comes around it.
void usePanelType(QWidget* panel, int width) {
    panel->setFixedWidth(width + 2 * panelPadding);
    QFont body = DozelType::font(11.5, FontWeight::regular, false, DozelFace::mono);
    body.setLetterSpacing(QFont::AbsoluteSpacing, 0.69);
    panel->setFont(body);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::WindowText, DozelPalette::ink);
    palette.setColor(QPalette::Text, DozelPalette::ink);
    panel->setPalette(palette);
}

} // namespace

ProvenancePanel::ProvenancePanel(QWidget* parent)
    : QWidget(parent) {
    usePanelType(this, panelWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(panelPadding, panelPadding, panelPadding, panelPadding);
    layout->setSpacing(9);
    origin = wrapping();
    origin->setFont(dozelDisplay(14, FontWeight::bold));
    layout->addWidget(origin);
    author = wrapping();
    layout->addWidget(author);
    counts = new QLabel;
    QFont digits = font();
    counts->setFont(digits);
    layout->addWidget(counts);
    limits = wrapping();
    layout->addWidget(limits);
    layout->addWidget(SettingsPaper::divider());
    playback = wrapping();
    layout->addWidget(playback);
    notesTitle = new QLabel;
    notesTitle->setFont(dozelLabel(10, FontWeight::bold));
    QPalette stamp = notesTitle->palette();
    stamp.setColor(QPalette::WindowText, DozelPalette::stamp);
    notesTitle->setPalette(stamp);
    layout->addWidget(notesTitle);

    rights = new QScrollArea;
    rights->setFrameShape(QFrame::NoFrame);
    rights->setWidgetResizable(true);
    rights->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rights->viewport()->setAutoFillBackground(false);
    rights->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    rightsText = wrapping();
    rightsText->setFont(dozelType(11, FontWeight::regular));
    rights->setWidget(rightsText);
    rightsText->setAutoFillBackground(false);
    layout->addWidget(rights);
}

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
        const int textHeight = rightsText->heightForWidth(panelWidth);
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
    usePanelType(this, panelWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(panelPadding, panelPadding, panelPadding, panelPadding);
    layout->setSpacing(9);
    title = wrapping();
    title->setFont(dozelDisplay(14, FontWeight::bold));
    layout->addWidget(title);
    hint = wrapping();
    layout->addWidget(hint);
    roaming = wrapping();
    layout->addWidget(roaming);
    outline = wrapping();
    layout->addWidget(outline);
    layout->addWidget(SettingsPaper::divider());
    status = wrapping();
    layout->addWidget(status);
    refresh();
}

bool PhotoNotesPanel::refresh() {
    bool changed = setText(title, L10n::text("照片说明"));
    changed |= setText(hint, AnimalTexts::photoHint(model, backgroundRemovalSupported));
    changed |= setText(roaming, L10n::text("漫游在当前屏幕内移动；此处预览照片呼吸与轮廓。"));
    changed |= setShown(roaming, model.photoEffect() == PhotoEffect::roam);
    changed |= setText(outline, L10n::text("彩色轮廓不拦截点击；照片透明处仍可穿透。"));
    changed |= setShown(outline, model.rainbowOutline());
    changed |= setText(
        status, AnimalTexts::cutoutStatus(model.removingBackground(), backgroundRemovalSupported));
    return changed;
}

QString PhotoNotesPanel::lastLine() const {
    return status->text();
}
