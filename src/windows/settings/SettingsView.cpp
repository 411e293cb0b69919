/*
 * Assembles the settings window's content from a session column and a preferences column, each on
 * its own painted paper, and links both to the model. A model change refreshes the two columns,
 * while narrower signals rebuild the animal chips or update their selection. The view also owns
 * what spans both columns: the Tab order and the keys for the main action, whose meaning it asks
 * of the session column at each key press.
 */
#include "windows/settings/SettingsView.h"

#include "model/DozelModel.h"
#include "style/palette/DozelPalette.h"
#include "style/type/TextStyle.h"
#include "windows/kit/FocusRing.h"
#include "windows/kit/PaperSwitch.h"
#include "windows/kit/SymbolButton.h"
#include "windows/kit/WindowInk.h"
#include "windows/settings/AnimalChip.h"
#include "windows/settings/AnimalChipRow.h"
#include "windows/settings/DurationComboBox.h"
#include "windows/settings/LanguagePicker.h"
#include "windows/settings/PreferencesColumn.h"
#include "windows/settings/SessionColumn.h"
#include "windows/settings/SettingsPaper.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>

SettingsView::SettingsView(DozelModel& model, std::function<void()> showAnimalSettings,
                           std::function<void()> showCatCatalog, QWidget* parent)
    : QWidget(parent)
    , model(model) {
    setFixedSize(contentSize);
    WindowInk::applyWindowType(*this);

    session = new SessionColumn(model, std::move(showAnimalSettings), std::move(showCatCatalog));
    preferences = new PreferencesColumn(model);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new PaperColumn(session));
    layout->addWidget(new PaperColumn(preferences));

    focusRing = new FocusRing(this);
    // Needs the columns in the layout first, because Qt's setTabOrder links widgets of the same
    // window.
    orderTabs();
    // Rebuilt chips are not yet in the Tab chain, so it is linked again after each rebuild.
    connect(session->chipRow(), &AnimalChipRow::rebuilt, this, &SettingsView::orderTabs);
    // Enter at once starts the focus period, as the window's default action.
    session->primaryButton()->setFocus(Qt::ActiveWindowFocusReason);

    connect(&model, &DozelModel::changed, this, &SettingsView::refresh);
    // The chips are built again only when the choices or their pictures can have changed.
    const auto rebuildChips = [this] { session->chipRow()->rebuild(); };
    connect(&model, &DozelModel::installedCatsChanged, this, rebuildChips);
    connect(&model, &DozelModel::importedPackChanged, this, rebuildChips);
    connect(&model, &DozelModel::originalAnimalPhotoChanged, this, rebuildChips);
    connect(&model, &DozelModel::languageChanged, this, rebuildChips);
    // A new source changes which chip is selected, not which chips exist, so no rebuild is asked
    // for here.
    connect(&model, &DozelModel::animalSourceChanged, this,
            [this] { session->chipRow()->selectionMayHaveChanged(); });
}

SettingsView::~SettingsView() = default;

// Chains neighbours from first to last, the order setTabOrder needs: with two chips there are 14
// widgets and 13 links. Without chips the chain starts at the button for more cats.
void SettingsView::orderTabs() {
    std::vector<QWidget*> order;
    for (AnimalChip* chip : session->chipRow()->chips())
        order.push_back(chip);
    order.push_back(session->chipRow()->moreCatsButton());
    order.push_back(session->primaryButton());
    order.push_back(session->stopButton());
    order.push_back(session->animalLink());
    order.push_back(preferences->notesButton());
    order.push_back(preferences->focusLength());
    order.push_back(preferences->breakLength());
    order.push_back(preferences->autoRestartSwitch());
    order.push_back(preferences->completeBreakSwitch());
    order.push_back(preferences->soundSwitch());
    order.push_back(preferences->languagePicker());
    order.push_back(preferences->callButton());
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

// The constructor does not call refresh itself, so showing the view brings both columns up to
// date.
void SettingsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refresh();
}

void SettingsView::refresh() {
    session->refresh();
    preferences->refresh();
}

void SettingsView::keyPressEvent(QKeyEvent* event) {
    // The keypad's Enter arrives with KeypadModifier set; unless it is masked out, the comparison
    // with NoModifier below would reject that key.
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const auto action = session->primaryAction();
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter with another modifier, or in a phase without an Enter action, falls through to
    // QWidget's handling.
    if (enter && modifiers == Qt::NoModifier && action.onEnter) {
        session->performPrimaryAction();
        return;
    }
    if (event->key() == Qt::Key_D && modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) {
        if (action.onDismissShortcut)
            session->performPrimaryAction();
        // The shortcut is consumed even when the phase has no dismiss action, so it does not
        // travel on to a parent widget.
        return;
    }
    QWidget::keyPressEvent(event);
}
