#include "windows/settings/DurationComboBox.h"

#include "style/palette/DozelPalette.h"
#include "windows/settings/SettingsTexts.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionComboBox>

DurationComboBox::DurationComboBox(Binding seconds, QWidget* parent)
    : QComboBox(parent)
    , seconds(std::move(seconds)) {
    setEditable(true);
    // A typed text must never become a list item, and the list must not complete what is typed:
    // the text is read as minutes, not matched against the presets.
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setMaxVisibleItems(8);
    setFrame(false);
    setFocusPolicy(Qt::StrongFocus);
    lineEdit()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lineEdit()->setFrame(false);

    connect(this, &QComboBox::activated, this, &DurationComboBox::pick);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { beginEditing(); });
}

void DurationComboBox::refresh(const Description& description) {
    current = description;
    if (toolTip() != description.inputHelp)
        setToolTip(description.inputHelp);
    if (accessibleName() != description.label) {
        setAccessibleName(description.label);
        lineEdit()->setAccessibleName(description.label);
    }

    QStringList items;
    for (const int minutes : description.presets)
        items << SettingsTexts::minutesItem(minutes);
    QStringList shown;
    for (int i = 0; i < count(); ++i)
        shown << itemText(i);
    if (shown != items) {
        // Rebuilding the list (a new language) keeps whatever the field holds.
        const QString text = lineEdit()->text();
        const int cursor = lineEdit()->cursorPosition();
        const QSignalBlocker blocker(this);
        clear();
        addItems(items);
        setCurrentIndex(-1);
        lineEdit()->setText(text);
        lineEdit()->setCursorPosition(cursor);
    }

    if (!editing)
        setShownText(description.displayText);
}

void DurationComboBox::pick(int index) {
    if (index < 0 || index >= static_cast<int>(current.presets.size()))
        return;
    const double chosen = current.presets[static_cast<std::size_t>(index)] * 60.0;
    if (chosen != seconds.read())
        seconds.write(chosen);
}

void DurationComboBox::beginEditing() {
    editing = true;
}

void DurationComboBox::endEditing() {
    if (!editing)
        return;
    editing = false;
    commit();
}

void DurationComboBox::restore() {
    editing = false;
    setShownText(current.displayText);
}

void DurationComboBox::commit() {
    const auto minutes = DurationPreset::minutes(lineEdit()->text(), current.range);
    if (!minutes) {
        setShownText(current.displayText);
        return;
    }
    const double chosen = static_cast<double>(*minutes) * 60.0;
    if (chosen != seconds.read())
        seconds.write(chosen);
    setShownText(SettingsTexts::minutesItem(*minutes));
}

void DurationComboBox::setShownText(const QString& text) {
    if (lineEdit()->text() != text)
        lineEdit()->setText(text);
}

void DurationComboBox::keyPressEvent(QKeyEvent* event) {
    // The box itself holds the focus and hands keys on to its field, so keys are seen here.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && !view()->isVisible()) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            // Confirms and keeps editing. Taken here, so Enter in the field never reaches the
            // window's own Enter (which starts the focus period). An untouched field has nothing
            // to confirm: its text is the model's own, which in the demo is in seconds.
            if (editing)
                commit();
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Escape) {
            restore();
            event->accept();
            return;
        }
    }
    QComboBox::keyPressEvent(event);
}

void DurationComboBox::focusOutEvent(QFocusEvent* event) {
    // Opening the list moves the focus into it for a moment; that does not end editing.
    if (event->reason() != Qt::PopupFocusReason)
        endEditing();
    QComboBox::focusOutEvent(event);
}

void DurationComboBox::showPopup() {
    // The list is a window of its own that takes the box's palette, and the box's paper is
    // see-through (its field draws it): on the list that showed as a black box, with nothing
    // behind it. The list gets opaque paper of its own each time it opens, as the box's palette
    // is handed on to it again whenever it changes.
    QPalette paper = palette();
    for (const auto role : {QPalette::Base, QPalette::Window, QPalette::Button})
        paper.setColor(role, DozelPalette::cream);
    for (const auto role :
         {QPalette::Text, QPalette::WindowText, QPalette::ButtonText, QPalette::HighlightedText})
        paper.setColor(role, DozelPalette::ink);
    paper.setColor(QPalette::Highlight, DozelPalette::sun);
    view()->window()->setPalette(paper);
    view()->setPalette(paper);
    QComboBox::showPopup();
}

void DurationComboBox::paintEvent(QPaintEvent*) {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect arrow =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor ink = palette().color(QPalette::Text);
    ink.setAlphaF(isEnabled() ? 0.7f : 0.3f);
    painter.setPen(QPen(ink, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF centre = QRectF(arrow).center();
    const QPointF chevron[] = {centre + QPointF(-3.5, -1.5), centre + QPointF(0, 2),
                               centre + QPointF(3.5, -1.5)};
    painter.drawPolyline(chevron, 3);
}
