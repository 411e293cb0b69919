#include "windows/settings/SessionColumn.h"

#include "localization/L10n.h"
#include "model/DozelModel.h"
#include "overlay/MotionEnvironment.h"
#include "style/buttons/PaperTabButton.h"
#include "style/palette/DozelPalette.h"
#include "style/type/DozelType.h"
#include "style/type/TextStyle.h"
#include "windows/kit/FittedLabel.h"
#include "windows/kit/WindowInk.h"
#include "windows/settings/AnimalChipRow.h"
#include "windows/settings/ProgressStrip.h"
#include "windows/settings/SessionFooter.h"
#include "windows/settings/SettingsPaper.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Room at least between the column's three groups; the rest of the height is shared out.
constexpr int minimumGap = 14;
constexpr int bottomMargin = 12;

} // namespace

SessionColumn::SessionColumn(DozelModel& model, std::function<void()> showAnimalSettings,
                             std::function<void()> showCatCatalog, QWidget* parent)
    : QWidget(parent)
    , model(model)
    , showAnimalSettings(std::move(showAnimalSettings)) {
    setFixedWidth(columnWidth);
    // Every text and symbol of the column is cream unless it sets a colour of its own.
    WindowInk::setForeground(*this, DozelPalette::cream);

    auto* layout = new QVBoxLayout(this);
    columnLayout = layout;
    layout->setContentsMargins(24, 30, 24, bottomMargin);
    layout->setSpacing(0);
    layout->addWidget(makeHeader());
    layout->addSpacing(20);
    layout->addWidget(makeTimeCard());
    layout->addSpacing(minimumGap);
    layout->addStretch(1);
    layout->addWidget(makeAnimalCard());
    // The chips' strip keeps a little room of its own around them for their tilt and focus
    // ring, and the tabs keep room for their shadow: the gaps are measured from what shows.
    layout->addSpacing(6 - AnimalChipRow::stripMargin);
    chips = new AnimalChipRow(model, std::move(showCatCatalog));
    layout->addWidget(chips);
    layout->addSpacing(minimumGap - AnimalChipRow::stripMargin -
                       PaperTabButton::shadowMargins().top());
    layout->addStretch(1);
    layout->addWidget(makeFooter());

    connect(&MotionEnvironment::shared(), &MotionEnvironment::reduceMotionChanged, this,
            &SessionColumn::refresh);
    refresh();
}

QWidget* SessionColumn::makeHeader() {
    auto* header = new QWidget;
    auto* layout = new QVBoxLayout(header);
    layout->setContentsMargins(2, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(SettingsPaper::wordmark(30), 0, Qt::AlignLeft);
    tag = SettingsPaper::scriptTag(-0.6);
    layout->addWidget(tag, 0, Qt::AlignLeft);
    return header;
}

QWidget* SessionColumn::makeTimeCard() {
    auto* content = new QWidget;
    WindowInk::setForeground(*content, DozelPalette::ink);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    phaseTitle = new FittedLabel(0.75);
    phaseTitle->setFont(dozelDisplay(17, FontWeight::bold));
    layout->addWidget(phaseTitle);

    countdown = new QLabel;
    QFont digits = DozelType::font(40, FontWeight::bold, false, DozelFace::mono);
    digits.setLetterSpacing(QFont::AbsoluteSpacing, -1.5);
    countdown->setFont(digits);
    countdown->setContentsMargins(0, 2, 0, 0);
    // Digits and a colon only: nothing reaches below the baseline, so the line needs no room for
    // descenders.
    const QFontMetrics metrics(digits);
    countdown->setFixedHeight(2 + metrics.ascent() + metrics.descent() / 4);
    countdown->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(countdown);

    layout->addSpacing(9);
    progress = new ProgressStrip;
    layout->addWidget(progress);

    return SettingsPaper::card(content, {0.45, 11, 1.1, 11});
}

QWidget* SessionColumn::makeAnimalCard() {
    preview = SettingsPaper::animalPreview(model);
    auto* card = SettingsPaper::card(preview, {-0.6, 23, 1.0, 9});
    return SettingsPaper::taped(card, {-3.2, 62, -9});
}

QWidget* SessionColumn::makeFooter() {
    primary = SettingsPaper::tabButton(SettingsPaper::Tone::sun, false);
    stop = SettingsPaper::tabButton(SettingsPaper::Tone::cream, false);
    link = SettingsPaper::quietButton(DozelPalette::sun, DozelSymbol::photo);
    connect(primary, &QAbstractButton::clicked, this, [this] { performPrimaryAction(); });
    connect(stop, &QAbstractButton::clicked, this, [this] { this->model.stop(); });
    connect(link, &QAbstractButton::clicked, this, [this] {
        if (showAnimalSettings)
            showAnimalSettings();
    });
    footer = new SessionFooter(primary, stop, link);
    return footer;
}

void SessionColumn::placeStop() {
    footer->relayout();
    // A tab on the link's row brings its shadow room below it, in place of the column's margin.
    QMargins margins = columnLayout->contentsMargins();
    margins.setBottom(std::max(0, bottomMargin - footer->shadowBelow()));
    if (margins != columnLayout->contentsMargins())
        columnLayout->setContentsMargins(margins);
}

SettingsTexts::PrimaryAction SessionColumn::primaryAction() const {
    return SettingsTexts::primaryAction(model.machine().phase(), model.machine().canDismiss());
}

void SessionColumn::performPrimaryAction() {
    const auto action = primaryAction();
    if (!action.enabled)
        return;
    using Operation = SettingsTexts::PrimaryAction::Operation;
    switch (action.operation) {
    case Operation::start:
        model.start();
        break;
    case Operation::pause:
        model.pause();
        break;
    case Operation::resume:
        model.resume();
        break;
    case Operation::dismiss:
        model.dismiss();
        break;
    case Operation::none:
        break;
    }
}

void SessionColumn::refresh() {
    const SessionPhase phase = model.machine().phase();
    SettingsPaper::setScriptTagText(tag, L10n::text("官方桌面应用 · Linux"));

    phaseTitle->setText(model.phaseTitle());
    const QString time = model.countdown();
    if (countdown->text() != time) {
        countdown->setText(time);
        countdown->setAccessibleName(
            L10n::text("剩余时间 {0}").replace(QStringLiteral("{0}"), time));
    }
    progress->setShown(phase != SessionPhase::idle);
    progress->setProgress(model.progress());
    progress->setAccessibleName(L10n::text("本轮进度"));

    // The preview stands still while the cat is on the desktop or motion is reduced.
    SettingsPaper::setPreviewAnimated(preview, !MotionEnvironment::shared().reduceMotion() &&
                                                   !model.machine().catVisible());
    chips->refresh();

    const auto action = primaryAction();
    primary->setText(action.title);
    primary->setEnabled(action.enabled);

    stop->setVisible(phase != SessionPhase::idle);
    stop->setText(L10n::text("停止"));
    placeStop();
    stop->setToolTip(L10n::text("取消本轮计时并收起猫咪"));

    const QString linkTitle = SettingsTexts::animalLinkTitle(model.displayedPhoto() != nullptr);
    link->setText(linkTitle);
    // "Animal & Photos…" means the ampersand: screen readers read the title as written.
    link->setAccessibleName(linkTitle);
    link->setToolTip(L10n::text("导入本地照片、调整显示大小或恢复默认猫咪"));
}
