#pragma once

#include "assets/catalog/CatCatalogClient.h"
#include "assets/catalog/CatCatalogController.h"
#include "assets/catalog/CatCatalogLocation.h"

#include <QElapsedTimer>
#include <QSize>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <memory>
#include <optional>

class CatCatalogStore;
class CatalogRow;
class DozelModel;
class FittedLabel;
class FocusRing;
class QAbstractButton;
class QLabel;
class QScrollArea;
class QVBoxLayout;

// The content of the catalog window: the cats of the online catalog and the cats installed from
// it, with download, update and remove buttons, the progress of an install and the last failure
// in one line. A view over one catalog controller made with the view, which lists the installed
// cats at once and refreshes the catalog when the view is first shown; the host makes a new
// view at every showing, so each showing starts afresh.
//
// Buttons that change the installed cats are disabled while the animal may not change, and
// while any window's install runs. A controller still installing when its view goes finishes
// that install before it goes too.
//
// A cat is removed only by a click on its own Remove button: nothing of a row sits where the
// scroll bar shows, so a click meant for its arrows never lands on a button when the bar hides;
// a row button that has just come under the pointer (the list changed or scrolled) takes no
// click for a double-click's time, so a repeated click never reaches the next row's button; and
// the row buttons take the keyboard focus only by Tab and never inherit it from a button that
// goes, so a key pressed later never removes a cat nobody chose.
class CatCatalogView final : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize contentSize{520, 470};

    // Where the catalog comes from; by default the standard client and the configured URL.
    struct Source {
        CatCatalogClient client = CatCatalogClient::live();
        std::optional<QUrl> url = CatCatalogLocation::url();
    };

    CatCatalogView(DozelModel& model, std::shared_ptr<CatCatalogStore> store,
                   QWidget* parent = nullptr);
    CatCatalogView(DozelModel& model, std::shared_ptr<CatCatalogStore> store, Source source,
                   QWidget* parent = nullptr);
    ~CatCatalogView() override;

    CatCatalogController& controller() const { return *catalog; }
    QAbstractButton* refreshButton() const { return refresher; }
    QLabel* errorLine() const { return error; }
    QLabel* emptyNote() const { return empty; }
    // The rows shown now: the catalog's entries in order, then the installed-only cats.
    std::vector<CatalogRow*> rows() const;
    CatalogRow* row(const QString& id) const;
    // Whether the row buttons take clicks now: none came under the pointer in the last
    // double-click interval.
    bool rowButtonsSettled() const;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void rebuildRows();
    // Counts the widget's moves and appearances as row buttons coming to a new place.
    void watchPlacement(QWidget* widget);

    DozelModel& model;
    std::unique_ptr<CatCatalogController> catalog;
    bool refreshedOnce = false;
    QAbstractButton* refresher = nullptr;
    QLabel* title = nullptr;
    QLabel* error = nullptr;
    QLabel* empty = nullptr;
    QLabel* installedLabel = nullptr;
    QLabel* footer = nullptr;
    QScrollArea* scroll = nullptr;
    QWidget* list = nullptr;
    QVBoxLayout* listLayout = nullptr;
    QElapsedTimer rowButtonsPlaced;
    std::vector<CatalogRow*> entryRows;
    std::vector<CatalogRow*> installedRows;
    QStringList builtEntryIDs;
    QStringList builtInstalledIDs;
    // Watches another window's change of the store while it runs (it tells this view nothing).
    QTimer foreignChange;
    FocusRing* focusRing = nullptr;
};

// One row of the catalog list: a catalog entry with its name, source, rights and size and its
// action, or an installed cat the catalog no longer lists, with its name and remove button.
class CatalogRow final : public QWidget {
    Q_OBJECT

public:
    // A row for a catalog entry.
    CatalogRow(CatCatalogController& controller, const DozelModel& model,
               const CatCatalogEntry& entry, QWidget* parent = nullptr);
    // A row for an installed cat only.
    CatalogRow(CatCatalogController& controller, const DozelModel& model, const QString& id,
               QWidget* parent = nullptr);

    void refresh();
    void setEntry(const CatCatalogEntry& entry);

    const QString& id() const { return catID; }
    QString nameText() const;
    QString sourceText() const;
    QString rightsText() const;
    QString sizeText() const;
    // "download", "update", "installed", "busy" or, for an installed-only cat, "installed".
    CatCatalogController::Action shownAction() const { return shown; }
    QAbstractButton* actionButton() const { return action; }
    QAbstractButton* removeButton() const { return removal; }
    QLabel* statusLabel() const { return status; }
    // The installed cat's picture beside the name; empty while it is not installed.
    QImage thumbnailImage() const;

private:
    void build(bool catalogEntry);
    // Shows or hides a button; one that goes while it has the focus hands it to the list, not to
    // the next button in the chain, which may be another cat's Remove.
    void setButtonShown(QAbstractButton* button, bool shown);

    CatCatalogController& controller;
    const DozelModel& model;
    QString catID;
    std::optional<CatCatalogEntry> entry;
    CatCatalogController::Action shown = CatCatalogController::Action::installed;
    QLabel* thumbnail = nullptr;
    // The installed version that the picture shows; none while it shows none.
    std::optional<qint64> thumbnailVersion;
    FittedLabel* name = nullptr;
    FittedLabel* source = nullptr;
    FittedLabel* rights = nullptr;
    FittedLabel* size = nullptr;
    QWidget* spinner = nullptr;
    QLabel* status = nullptr;
    QAbstractButton* action = nullptr;
    QAbstractButton* removal = nullptr;
};
