#pragma once

#include <QSize>
#include <QWidget>

#include <functional>

class DozelModel;
class FocusRing;
class PreferencesColumn;
class SessionColumn;

// The content of the settings window: the session column (brand, timer, the animal's preview,
// the animal chips and the session buttons) beside the preferences column (durations, switches,
// language, the notes). It keeps no state of its own: it shows what the model publishes and
// refreshes when the model announces a change, keeping its widgets (so typing, focus and open
// popups survive the model's 0.2-second tick), and every control calls a model operation, writes
// a model setting or calls one of the two callbacks.
//
// The model must outlive the view. The host gives it a window whose content area is
// `contentSize`; the view sets its own type, colours and paper ground.
class SettingsView final : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize contentSize{656, 536};

    // The callbacks open the animal and photos window and the catalog window; without them the
    // two buttons that use them do nothing (the review renderer).
    explicit SettingsView(DozelModel& model, std::function<void()> showAnimalSettings = {},
                          std::function<void()> showCatCatalog = {}, QWidget* parent = nullptr);
    ~SettingsView() override;

    SessionColumn* sessionColumn() const { return session; }
    PreferencesColumn* preferencesColumn() const { return preferences; }

protected:
    // Enter starts, pauses or resumes and Ctrl+Shift+D sends the cat back, whichever control
    // has the focus, unless the control takes the key itself (a duration field confirms with
    // Enter).
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    // Tab follows the reading order: the session column top to bottom, then the preferences.
    void orderTabs();

    DozelModel& model;
    SessionColumn* session;
    PreferencesColumn* preferences;
    FocusRing* focusRing;
};
