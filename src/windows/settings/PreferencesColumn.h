#pragma once

#include <QWidget>

class DozelModel;
struct SessionSettings;
class DurationComboBox;
class FittedLabel;
class LanguagePicker;
class NoticeNote;
class PaperSwitch;
class Popover;
class QAbstractButton;
class SettingsNotes;
class SymbolButton;

// The settings window's right column: the focus and break lengths, the three switches, the
// interface language, the note that says when the settings can't be saved, the button that
// calls the cat now, and the notes popover. Every control
// writes straight into the model; the popover's open state is the model's too.
class PreferencesColumn final : public QWidget {
    Q_OBJECT

public:
    static constexpr int columnWidth = 320;

    explicit PreferencesColumn(DozelModel& model, QWidget* parent = nullptr);

    void refresh();

    DurationComboBox* focusLength() const { return focusBox; }
    DurationComboBox* breakLength() const { return breakBox; }
    FittedLabel* focusLengthTitle() const { return focusTitle; }
    FittedLabel* breakLengthTitle() const { return breakTitle; }
    PaperSwitch* autoRestartSwitch() const { return autoRestart; }
    PaperSwitch* completeBreakSwitch() const { return completeBreak; }
    PaperSwitch* soundSwitch() const { return sound; }
    LanguagePicker* languagePicker() const { return language; }
    QAbstractButton* callButton() const { return call; }
    SymbolButton* notesButton() const { return notesToggle; }
    Popover* notesPopover() const { return popover; }
    SettingsNotes* notes() const { return notesContent; }
    // Why the settings don't reach the disk; hidden while they do.
    NoticeNote* settingsNotice() const { return notice; }

private:
    QWidget* makeHeader();
    QWidget* makeDurationRow(FittedLabel*& title, DurationComboBox*& box,
                             double SessionSettings::*field);
    QWidget* makeSwitches();
    QWidget* makeLanguageRow();
    void refreshDurations();

    DozelModel& model;
    FittedLabel* heading = nullptr;
    SymbolButton* notesToggle = nullptr;
    Popover* popover = nullptr;
    SettingsNotes* notesContent = nullptr;
    FittedLabel* focusTitle = nullptr;
    FittedLabel* breakTitle = nullptr;
    DurationComboBox* focusBox = nullptr;
    DurationComboBox* breakBox = nullptr;
    PaperSwitch* autoRestart = nullptr;
    PaperSwitch* completeBreak = nullptr;
    PaperSwitch* sound = nullptr;
    QWidget* switches = nullptr;
    FittedLabel* languageLabel = nullptr;
    LanguagePicker* language = nullptr;
    NoticeNote* notice = nullptr;
    QAbstractButton* call = nullptr;
};
