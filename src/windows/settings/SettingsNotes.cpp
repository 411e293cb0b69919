/*
 * Builds a column of three wrapping notes under a title and keeps their texts in step with the
 * model. The labels are made once in the constructor; refresh then rewrites them from the session
 * machine's phase and the model's animal state.
 */
#include "windows/settings/SettingsNotes.h"

#include "localization/L10n.h"
#include "model/DozelModel.h"
#include "style/type/TextStyle.h"
#include "windows/kit/NotesLayout.h"
#include "windows/settings/SettingsPaper.h"
#include "windows/settings/SettingsTexts.h"

#include <QLabel>
#include <QVBoxLayout>

using NotesLayout::setText;

SettingsNotes::SettingsNotes(DozelModel& model, QWidget* parent)
    : QWidget(parent)
    , model(model) {
    QVBoxLayout* layout = NotesLayout::column(this, notesWidth);
    title = new QLabel;
    title->setFont(dozelDisplay(15, FontWeight::bold));
    layout->addWidget(title);
    phaseHint = NotesLayout::wrappingLine();
    layout->addWidget(phaseHint);
    layout->addWidget(SettingsPaper::divider());
    changeNote = NotesLayout::wrappingLine();
    layout->addWidget(changeNote);
    layout->addWidget(SettingsPaper::divider());
    interactionHint = NotesLayout::wrappingLine();
    layout->addWidget(interactionHint);
    // Comes last because refresh writes to the four label pointers, which have no value until the
    // lines above set them.
    refresh();
}

bool SettingsNotes::refresh() {
    const SessionMachine& machine = model.machine();
    bool changed = setText(title, L10n::text("设置说明"));
    // With |= setText runs even after an earlier label changed; a || chain would stop there and
    // leave the later notes stale.
    changed |= setText(phaseHint, model.phaseHint());
    changed |= setText(changeNote,
                       SettingsTexts::changeNote(machine.phase(), machine.activeCompleteBreak()));
    changed |=
        setText(interactionHint,
                SettingsTexts::interactionHint(model.demo(), model.animationPack().has_value(),
                                               model.displayedPhoto() != nullptr));
    return changed;
}
