#pragma once

class QLabel;
class QString;
class QVBoxLayout;
class QWidget;

// The shape that every notes popover shares (the settings notes, the pack information, the
// photo notes): a fixed width, plain mono body type tracked a little, in ink, and one column of
// lines 16 points in from every side and 9 apart. Kept in one place so the popovers read as
// one family.
namespace NotesLayout {

// Gives `panel` the notes' width, type and ink, and answers its column.
QVBoxLayout* column(QWidget* panel, int width);

// A line of plain text that wraps within the column, set from the top left.
QLabel* wrappingLine();

// Refreshing a notes panel tells its host whether to fit the popover again: these say whether
// anything changed.
bool setText(QLabel* label, const QString& text);
bool setShown(QWidget* widget, bool shown);

// Tightens a notes panel until its text fits `height` at the panel's width, for a picture of a
// fixed size: first the gaps between lines and the padding, then the type in small steps down to
// 0.8 of its size. Nothing is cut; whether it fits is the answer.
bool fitInto(QWidget* panel, int height);

} // namespace NotesLayout
