#include "windows/settings/DurationComboBox.h"

#include "WindowTestSupport.h"
#include "windows/settings/SettingsTexts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A focus-length box in a window of its own, bound to a plain number, with a second field to
// move the focus to.
class DurationBoxFixture : public testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        box = new DurationComboBox({[this] { return value; },
                                    [this](double seconds) {
                                        value = seconds;
                                        ++writes;
                                    }});
        other = new QLineEdit;
        layout->addWidget(box);
        layout->addWidget(other);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        refresh();
        box->setFocus();
    }

    // What the settings window does on every refresh: the shown text follows the value.
    void refresh() {
        box->refresh({QStringLiteral("Focus length"), SettingsTexts::durationValue(value),
                      QStringLiteral("Type minutes"),
                      std::vector<int>(DurationPreset::focusMinutes.begin(),
                                       DurationPreset::focusMinutes.end()),
                      DurationPreset::focusRange});
    }

    // Types over the field's text, one key per character (also the full-width ones, which
    // QTest's key tables do not know).
    void type(const QString& text) {
        box->lineEdit()->selectAll();
        for (const QChar character : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
            QApplication::sendEvent(box, &press);
        }
    }

    QString shown() const { return box->lineEdit()->text(); }

    QWidget window;
    DurationComboBox* box = nullptr;
    QLineEdit* other = nullptr;
    double value = 1500;
    int writes = 0;
};

TEST_F(DurationBoxFixture, EnterConfirmsTheFirstRunOfDigitsClampedIntoTheRange) {
    struct Row {
        QString typed;
        double seconds; // the stored value afterwards
        QString text;   // the field afterwards
    };
    const std::vector<Row> rows{
        {QStringLiteral("45"), 2700, QStringLiteral("45 min")},
        {QStringLiteral("200"), 10800, QStringLiteral("180 min")},
        {QStringLiteral("0"), 60, QStringLiteral("1 min")},
        {QStringLiteral("２５"), 1500, QStringLiteral("25 min")},
        {QStringLiteral("25 min"), 1500, QStringLiteral("25 min")},
        {QStringLiteral("abc 25"), 1500, QStringLiteral("25 min")},
        {QStringLiteral("1h30"), 60, QStringLiteral("1 min")},
        {QStringLiteral("99999999999999999999999"), 777, QStringLiteral("12 min")},
        {QStringLiteral("abc"), 777, QStringLiteral("12 min")},
        {QString(), 777, QStringLiteral("12 min")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed.toStdString());
        value = 777;
        refresh();
        type(row.typed.isEmpty() ? QStringLiteral("x") : row.typed);
        if (row.typed.isEmpty())
            QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(value, row.seconds);
        EXPECT_EQ(shown(), row.text);
        // Enter keeps editing: a refresh leaves the confirmed text alone.
        EXPECT_TRUE(box->isEditing());
        other->setFocus();
        EXPECT_FALSE(box->isEditing());
        box->setFocus();
    }
}

TEST_F(DurationBoxFixture, RefreshesNeverOverwriteWhatIsBeingTyped) {
    type(QStringLiteral("4"));
    refresh();
    refresh();
    EXPECT_EQ(shown(), QStringLiteral("4"));
    QTest::keyClicks(box, QStringLiteral("0"));
    EXPECT_EQ(writes, 0);

    // Leaving the field confirms the text, and refreshes follow the model again.
    other->setFocus();
    EXPECT_EQ(value, 2400);
    refresh();
    EXPECT_EQ(shown(), QStringLiteral("40 min"));
    value = 300;
    refresh();
    EXPECT_EQ(shown(), QStringLiteral("5 min"));
}

TEST_F(DurationBoxFixture, LeavingAFieldWithoutANumberShowsTheModelsTextAgain) {
    type(QStringLiteral("soon"));
    other->setFocus();
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(shown(), QStringLiteral("25 min"));
}

TEST_F(DurationBoxFixture, EscapeRestoresTheModelsText) {
    type(QStringLiteral("90"));
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(shown(), QStringLiteral("25 min"));
    other->setFocus();
    EXPECT_EQ(writes, 0);
}

TEST_F(DurationBoxFixture, AnUntouchedFieldConfirmsNothing) {
    // The demo's ten seconds must not turn into ten minutes because the field was visited.
    value = 10;
    refresh();
    EXPECT_EQ(shown(), QStringLiteral("10 sec"));
    QTest::keyClick(box, Qt::Key_Return);
    other->setFocus();
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(shown(), QStringLiteral("10 sec"));
}

TEST_F(DurationBoxFixture, PickingAPresetWritesOnlyAChange) {
    box->activated(1); // 25 minutes, the current value
    EXPECT_EQ(writes, 0);
    box->activated(3);
    EXPECT_EQ(value, 2700);
    box->activated(17); // outside the presets
    EXPECT_EQ(writes, 1);

    // The arrow keys step through the presets as picks.
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(writes, 2);
}

TEST_F(DurationBoxFixture, RebuildingTheListKeepsTheFieldsText) {
    type(QStringLiteral("33"));
    box->refresh({QStringLiteral("Break length"),
                  QStringLiteral("5 min"),
                  QString(),
                  {5, 10},
                  DurationPreset::restRange});
    EXPECT_EQ(box->count(), 2);
    EXPECT_EQ(shown(), QStringLiteral("33"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(value, 1980);
}

} // namespace
