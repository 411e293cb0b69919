#pragma once

#include "core/session/DurationPreset.h"

#include <QComboBox>
#include <QString>

#include <functional>
#include <vector>

// A focus or break length: a preset picked from the list or a number of minutes typed into the
// field. It keeps three things apart: the model's value (written only when the user picks or
// confirms something), the text the model would show, and the text the user is typing, which no
// refresh overwrites while editing lasts.
//
// Editing begins with the first keystroke that changes the text and ends when the focus leaves
// the field. Enter confirms the typed text and goes on editing; Escape shows the model's text
// again. A confirmed text counts by its first run of digits, clamped into the range; a text
// without one shows the model's text again and changes nothing.
class DurationComboBox final : public QComboBox {
    Q_OBJECT

public:
    // The two-way binding onto a duration in seconds.
    struct Binding {
        std::function<double()> read;
        std::function<void(double)> write;
    };

    // What the settings window describes on every refresh.
    struct Description {
        QString label;       // accessible name
        QString displayText; // shown while the user is not editing
        QString inputHelp;   // tooltip
        std::vector<int> presets;
        DurationPreset::MinuteRange range;
    };

    explicit DurationComboBox(Binding seconds, QWidget* parent = nullptr);

    // Brings the box up to date; cheap when nothing changed, so it may run on every tick.
    void refresh(const Description& description);

    bool isEditing() const { return editing; }

    // Opens the list on paper of its own.
    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // The paper field around the box draws its ground; the box draws only its list arrow.
    void paintEvent(QPaintEvent* event) override;

private:
    void pick(int index);
    void beginEditing();
    void endEditing();
    void restore();
    // Confirms the field's text.
    void commit();
    void setShownText(const QString& text);

    Binding seconds;
    Description current;
    bool editing = false;
};
