#include "windows/settings/SettingsNotes.h"

#include "app/model/DozelModel.h"
#include "localization/L10n.h"
#include "style/palette/DozelPalette.h"
#include "style/type/TextStyle.h"
#include "windows/settings/SettingsPaper.h"
#include "windows/settings/SettingsTexts.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

QLabel* wrapping() {
    auto* label = new QLabel;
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

} // namespace

SettingsNotes::SettingsNotes(DozelModel& model, QWidget* parent)
    : QWidget(parent)
    , model(model) {
    setFixedWidth(notesWidth);
    QFont body = dozelType(11.5, FontWeight::regular);
    body.setLetterSpacing(QFont::AbsoluteSpacing, 0.69);
    setFont(body);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, DozelPalette::ink);
    setPalette(palette);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(9);
    title = new QLabel;
    title->setFont(dozelDisplay(15, FontWeight::bold));
    layout->addWidget(title);
    phaseHint = wrapping();
    layout->addWidget(phaseHint);
    layout->addWidget(SettingsPaper::divider());
    changeNote = wrapping();
    layout->addWidget(changeNote);
    layout->addWidget(SettingsPaper::divider());
    interactionHint = wrapping();
    layout->addWidget(interactionHint);
    refresh();
}

bool SettingsNotes::refresh() {
    const SessionMachine& machine = model.machine();
    bool changed = setText(title, L10n::text("设置说明"));
    changed |= setText(phaseHint, model.phaseHint());
    changed |= setText(changeNote,
                       SettingsTexts::changeNote(machine.phase(), machine.activeCompleteBreak()));
    changed |=
        setText(interactionHint,
                SettingsTexts::interactionHint(model.demo(), model.animationPack().has_value(),
                                               model.displayedPhoto() != nullptr));
    return changed;
}
