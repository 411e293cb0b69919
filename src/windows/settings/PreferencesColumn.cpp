/*
 * Builds the column's widgets once and afterwards only brings them up to date from the model. The
 * make functions create the controls, connect them and leave pointers in the members; refresh()
 * uses those pointers without checking them, so it may run only after the whole column is built. A
 * user's change goes from a control into the model, and refresh() carries the model's state back,
 * blocking the switches' signals so that this doesn't count as another change. The notes popover
 * follows a flag in the model: its button flips the flag, and refresh() opens or closes the
 * popover to match.
 */
#include "windows/settings/PreferencesColumn.h"

#include "core/session/DurationPreset.h"
#include "localization/L10n.h"
#include "model/DozelModel.h"
#include "style/palette/DozelPalette.h"
#include "style/type/DozelType.h"
#include "style/type/TextStyle.h"
#include "windows/kit/FittedLabel.h"
#include "windows/kit/FocusRing.h"
#include "windows/kit/NoticeNote.h"
#include "windows/kit/PaperSwitch.h"
#include "windows/kit/Popover.h"
#include "windows/kit/SymbolButton.h"
#include "windows/settings/DurationComboBox.h"
#include "windows/settings/LanguagePicker.h"
#include "windows/settings/SettingsNotes.h"
#include "windows/settings/SettingsPaper.h"
#include "windows/settings/SettingsTexts.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The paper field a duration box sits in: a pale rounded tile with an ink underline. It is the
// box's focus frame, so the ring surrounds the whole field.
class DurationField final : public QWidget {
public:
    // The two widths belong together: 118 less the margins of 7 on either side leaves the box its
    // 104.
    explicit DurationField(DurationComboBox* box) {
        setFixedWidth(118);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(7, 3, 7, 3);
        layout->addWidget(box);
        box->setFixedWidth(104);
        FocusRing::markAsFocusFrame(this);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(DozelPalette::withOpacity(DozelPalette::pale, 0.66));
        painter.drawRoundedRect(QRectF(rect()), 3, 3);
        // The underline is the bottom row of the tile, one unit high, painted over the rounded
        // ground.
        painter.fillRect(QRectF(0, height() - 1, width(), 1),
                         DozelPalette::withOpacity(DozelPalette::ink, 0.22));
    }
};

// The field draws the paper; the box itself is only text and its list arrow, in ink. (Its list
// is a window of its own and gets a paper of its own when it opens: DurationComboBox.)
void styleDurationBox(DurationComboBox* box) {
    box->setFont(DozelType::font(13, FontWeight::semibold, true, DozelFace::mono));
    QPalette palette = box->palette();
    for (const auto role : {QPalette::Base, QPalette::Button, QPalette::Window})
        palette.setColor(role, Qt::transparent);
    for (const auto role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
        palette.setColor(role, DozelPalette::ink);
    box->setPalette(palette);
    // The line edit paints the text itself, so it is given the same see-through paper and ink
    // directly.
    box->lineEdit()->setPalette(palette);
}

// Copies a fixed array into the vector a Description holds. N is deduced, so the focus and break
// presets may differ in number.
template <std::size_t N>
std::vector<int> presetList(const std::array<int, N>& presets) {
    return std::vector<int>(presets.begin(), presets.end());
}

} // namespace

PreferencesColumn::PreferencesColumn(DozelModel& model, QWidget* parent)
    : QWidget(parent)
    , model(model) {
    setFixedWidth(columnWidth);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, DozelPalette::ink);
    palette.setColor(QPalette::ButtonText, DozelPalette::ink);
    setPalette(palette);

    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(24, 22, 24, 22);
    stack->setSpacing(0);

    stack->addWidget(makeHeader());
    stack->addSpacing(18);
    stack->addWidget(makeDurationRow(focusTitle, focusBox, &SessionSettings::workSeconds));
    stack->addSpacing(12);
    stack->addWidget(SettingsPaper::divider());
    stack->addSpacing(12);
    stack->addWidget(makeDurationRow(breakTitle, breakBox, &SessionSettings::breakSeconds));
    // Unlike addSpacing, this gap may shrink: 18 is its most, and it gives up height when the
    // column is short.
    stack->addSpacerItem(new QSpacerItem(0, 18, QSizePolicy::Minimum, QSizePolicy::Maximum));
    stack->addWidget(makeSwitches());
    stack->addSpacing(18);
    // This stretch and the one above the call button have the same factor and share the spare
    // height: 40 to spare puts 20 in each, so the language row floats between the switches and the
    // button.
    stack->addStretch(1);
    stack->addSpacing(11);
    stack->addWidget(SettingsPaper::divider());
    stack->addSpacing(11);
    stack->addWidget(makeLanguageRow());
    stack->addSpacing(12);
    notice = new NoticeNote;
    // While hidden the note takes no height of its own, though the spacing of 12 above it stays.
    notice->hide();
    stack->addWidget(notice);
    stack->addStretch(1);

    call = SettingsPaper::tabButton(SettingsPaper::Tone::cream, true, DozelSymbol::pawprint,
                                    DozelPalette::stamp);
    // The constructor's parameter hides the member of the same name, so the lambda has to reach
    // the member through this.
    connect(call, &QAbstractButton::clicked, this, [this] { this->model.callCat(); });
    stack->addWidget(call);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->addWidget(
        SettingsPaper::taped(SettingsPaper::card(content, {0.25, 5, 1.3, 0}), {1.6, 70, 2}));

    // Has to come last, as it uses the controls made above. The column isn't on screen yet, so the
    // popover stays closed here even if the model's flag is set.
    refresh();
}

QWidget* PreferencesColumn::makeHeader() {
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);

    auto* titles = new QVBoxLayout;
    titles->setSpacing(8);
    heading = new FittedLabel(0.8);
    heading->setFont(dozelDisplay(20, FontWeight::bold));
    titles->addWidget(heading);
    titles->addWidget(SettingsPaper::greaseRule(DozelPalette::mango, 2.4, 31, QSize(88, 6)), 0,
                      Qt::AlignLeft);
    row->addLayout(titles, 1);

    notesToggle = new SymbolButton(DozelSymbol::infoCircle, QSize(22, 22), 15);
    notesToggle->setSymbolColor(DozelPalette::stamp);
    row->addWidget(notesToggle, 0, Qt::AlignTop);

    notesContent = new SettingsNotes(model);
    popover = new Popover(notesToggle, notesContent);
    // Clears the flag when the popover closes by itself; left set, it would make the next
    // refresh() open the popover again.
    popover->onClosed = [this] { model.setShowingSettingsNotes(false); };
    connect(notesToggle, &QAbstractButton::clicked, this,
            [this] { model.setShowingSettingsNotes(!model.showingSettingsNotes()); });
    return header;
}

// Makes one row and hands its label and box back through the two references, which are the members
// refreshDurations() uses later. The member pointer decides which duration the box reads and
// writes, so both rows share this code.
QWidget* PreferencesColumn::makeDurationRow(FittedLabel*& title, DurationComboBox*& box,
                                            double SessionSettings::*field) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    title = new FittedLabel(0.72);
    title->setFont(dozelLabel(12, FontWeight::bold));
    title->setColor(DozelPalette::withOpacity(DozelPalette::ink, 0.88));
    // Long translations take two lines beside the field rather than shrink or lose letters.
    title->setWrapsWhenTight(true);
    // Ignoring the label's own width keeps a long title from pushing the field out. The label gets
    // what is left: a row 250 wide less the field's 118 and the spacing of 8 gives it 124.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(title, 1);

    // Reads the field of the current settings; writes a copy of the whole record back, so the
    // model's settings observer runs as for any other change.
    box = new DurationComboBox({[this, field] { return model.settings().*field; },
                                [this, field](double seconds) {
                                    // The record is fetched at the moment of writing, so changes
                                    // made to other settings since the box was built are kept.
                                    SessionSettings settings = model.settings();
                                    settings.*field = seconds;
                                    model.setSettings(settings);
                                }});
    styleDurationBox(box);
    layout->addWidget(new DurationField(box));
    return row;
}

QWidget* PreferencesColumn::makeSwitches() {
    auto* group = new QWidget;
    // Kept for refresh(), which has to announce a changed height of the whole group.
    switches = group;
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(9);
    const QFont font = dozelType(12, FontWeight::regular);
    const auto add = [&](PaperSwitch*& toggle, bool SessionSettings::*field) {
        toggle = new PaperSwitch;
        toggle->setFont(font);
        layout->addWidget(toggle);
        connect(toggle, &QAbstractButton::toggled, this, [this, field](bool on) {
            // A toggle that only repeats what the model holds stops here, so the settings aren't
            // written again for nothing.
            if (model.settings().*field == on)
                return;
            SessionSettings settings = model.settings();
            settings.*field = on;
            model.setSettings(settings);
        });
    };
    add(autoRestart, &SessionSettings::autoRestart);
    add(completeBreak, &SessionSettings::completeBreak);
    add(sound, &SessionSettings::soundEnabled);
    return group;
}

// Nothing is connected here: the picker passes a choice to the model itself. The label's stretch
// takes the spare width and keeps the picker at the row's end.
QWidget* PreferencesColumn::makeLanguageRow() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new FittedLabel(0.72);
    label->setFont(dozelLabel(12, FontWeight::bold));
    languageLabel = label;
    layout->addWidget(label, 1);
    language = new LanguagePicker(model);
    language->setFont(DozelType::font(12, FontWeight::medium, false, DozelFace::mono));
    layout->addWidget(language, 0);
    return row;
}

void PreferencesColumn::refreshDurations() {
    const SessionSettings& settings = model.settings();
    const QString help = L10n::text("可直接输入分钟数，按回车确认");
    // Both titles are set first, because the calls below read them back as the boxes' accessible
    // names.
    focusTitle->setText(L10n::text("专注时长"));
    breakTitle->setText(L10n::text("休息时长"));
    // The braces fill Description in the order its members are declared. The first three are all
    // strings, so swapping them would still compile.
    focusBox->refresh({focusTitle->text(), SettingsTexts::durationValue(settings.workSeconds), help,
                       presetList(DurationPreset::focusMinutes), DurationPreset::focusRange});
    breakBox->refresh({breakTitle->text(), SettingsTexts::durationValue(settings.breakSeconds),
                       help, presetList(DurationPreset::restMinutes), DurationPreset::restRange});
}

void PreferencesColumn::refresh() {
    heading->setText(L10n::text("按你的节奏"));
    const QString notesTitle = L10n::text("设置说明");
    notesToggle->setToolTip(notesTitle);
    notesToggle->setAccessibleName(notesTitle);

    refreshDurations();

    const SessionSettings& settings = model.settings();
    // Collected over all three switches, so a language change that renames each of them still asks
    // for one new layout.
    bool relabelled = false;
    const auto setSwitch = [&relabelled](PaperSwitch* toggle, const QString& text, bool on) {
        if (toggle->text() != text) {
            toggle->setText(text);
            relabelled = true;
        }
        if (toggle->isChecked() != on) {
            // This change comes from the model, so toggled stays silent. The repaint is requested
            // directly, without relying on anything that listens to that signal.
            const QSignalBlocker blocker(toggle);
            toggle->setChecked(on);
            toggle->update();
        }
    };
    setSwitch(autoRestart, L10n::text("自动开始下一轮"), settings.autoRestart);
    setSwitch(completeBreak, L10n::text("完整休息，不提前赶走"), settings.completeBreak);
    setSwitch(sound, L10n::text("抚摸时播放呼噜声"), settings.soundEnabled);
    // A label may wrap onto another line now; the column's layout learns of a new height for
    // the same width only when told.
    if (relabelled)
        switches->updateGeometry();

    languageLabel->setText(L10n::text("界面语言"));
    language->refresh();

    if (const auto& problem = model.settingsProblem()) {
        notice->show(problem->text(), DozelPalette::alert);
        notice->setVisible(true);
    } else {
        notice->setVisible(false);
    }

    const auto callState = SettingsTexts::callButton(model.machine().catVisible());
    if (call->text() != callState.title)
        call->setText(callState.title);
    call->setEnabled(callState.enabled);
    call->setToolTip(L10n::text("立即开始一段休息"));

    // The notes follow the model while they are open; the popover opens and closes with the
    // model's flag, but only over a window that is on screen.
    const bool open = model.showingSettingsNotes() && isVisible();
    // With the notes closed, the test stops before their refresh and costs nothing. The popover is
    // fitted again only when that refresh returns true and the popover is already showing.
    if (open && notesContent->refresh() && popover->isVisible())
        popover->refit();
    if (!popover->isVisible() && open)
        notesContent->refresh();
    // Comes after the notes' refresh, so a popover that opens now shows current text.
    popover->setOpen(open);
}
