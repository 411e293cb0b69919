#include "windows/catalog/CatCatalogView.h"

#include "assets/catalog/CatCatalogStore.h"
#include "localization/L10n.h"
#include "model/DozelModel.h"
#include "style/buttons/PaperChipButton.h"
#include "style/buttons/QuietPaperButton.h"
#include "style/palette/DozelPalette.h"
#include "style/paper/PaintedGround.h"
#include "style/paper/PaperCard.h"
#include "style/type/TextStyle.h"
#include "windows/catalog/CatalogTexts.h"
#include "windows/kit/FittedLabel.h"
#include "windows/kit/FocusRing.h"
#include "windows/kit/PaperSpinner.h"
#include "windows/kit/WindowInk.h"
#include "windows/settings/SettingsPaper.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr int padding = 20;
constexpr int thumbnailSide = 40;

// The sheet the whole content is written on: the window's texts are ink on paper.
const PaperCard sheet(0.2, 97, 1.4, 0);

QLabel* text(QFont font, bool wraps = false) {
    auto* label = new QLabel;
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wraps);
    return label;
}

void setTextIfChanged(QLabel* label, const QString& value) {
    if (label->text() != value)
        label->setText(value);
}

// A row's line: it never asks for more width than the row has, shrinking a little and then
// eliding a long text instead.
FittedLabel* line(QFont font, double minimumScale = 0.85) {
    auto* label = new FittedLabel(minimumScale);
    label->setFont(font);
    return label;
}

void setTextIfChanged(FittedLabel* label, const QString& value) {
    if (label->text() != value)
        label->setText(value);
}

void setTextIfChanged(QAbstractButton* button, const QString& value) {
    if (button->text() != value)
        button->setText(value);
}

void setShown(QWidget* widget, bool shown) {
    if (widget->isHidden() == shown)
        widget->setVisible(shown);
}

} // namespace

// --- The view ----------------------------------------------------------------------------------

CatCatalogView::CatCatalogView(DozelModel& model, std::shared_ptr<CatCatalogStore> store,
                               QWidget* parent)
    : CatCatalogView(model, std::move(store), Source{}, parent) {}

CatCatalogView::CatCatalogView(DozelModel& model, std::shared_ptr<CatCatalogStore> store,
                               Source source, QWidget* parent)
    : QWidget(parent)
    , model(model) {
    setFixedSize(contentSize);
    WindowInk::applyWindowType(*this);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, DozelPalette::ink);
    palette.setColor(QPalette::Text, DozelPalette::ink);
    setPalette(palette);

    // Both functions ask this model: whether the animal may change, and to re-read the installed
    // cats after a change.
    DozelModel* shared = &model;
    catalog = std::make_unique<CatCatalogController>(
        std::move(store), std::move(source.client), std::move(source.url),
        CatCatalogLocation::appVersion(), [shared] { return shared->canEditAnimal(); },
        [shared] { shared->refreshInstalledCats(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(12);

    auto* header = new QHBoxLayout;
    title = text(dozelDisplay(20, FontWeight::bold));
    header->addWidget(title, 0, Qt::AlignBottom);
    header->addStretch(1);
    auto* refreshLink = new QuietPaperButton(QString(), DozelPalette::stamp);
    refreshLink->setLeadingSymbol(DozelSymbol::arrowClockwise);
    refresher = refreshLink;
    header->addWidget(refresher, 0, Qt::AlignBottom);
    layout->addLayout(header);
    connect(refresher, &QAbstractButton::clicked, this, [this] { catalog->refresh(); });

    layout->addWidget(SettingsPaper::divider());

    error = text(dozelType(11, FontWeight::regular), true);
    error->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette stamp = error->palette();
    stamp.setColor(QPalette::WindowText, DozelPalette::stamp);
    error->setPalette(stamp);
    layout->addWidget(error);

    scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    list = new QWidget;
    list->setAutoFillBackground(false);
    listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(10);
    empty = text(dozelType(12, FontWeight::regular));
    empty->setContentsMargins(0, 10, 0, 10);
    listLayout->addWidget(empty);
    installedLabel = text(dozelLabel(11, FontWeight::bold));
    installedLabel->setParent(list);
    installedLabel->hide();
    listLayout->addStretch(1);
    scroll->setWidget(list);
    // The scroll area gives its widget a background of its own; the list is on the sheet.
    list->setAutoFillBackground(false);
    layout->addWidget(scroll, 1);
    // The scroll bar's column stays free of rows while the bar is hidden, so the rows keep their
    // width and a click where the arrows were finds no button.
    QScrollBar* bar = scroll->verticalScrollBar();
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int maximum) {
        const int gutter =
            maximum > 0 ? 0 : style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar);
        listLayout->setContentsMargins(0, 0, gutter, 0);
    });
    listLayout->setContentsMargins(0, 0, style()->pixelMetric(QStyle::PM_ScrollBarExtent), 0);
    watchPlacement(scroll);
    watchPlacement(list);
    rowButtonsPlaced.start();

    layout->addWidget(SettingsPaper::divider());
    footer = text(dozelType(11, FontWeight::regular), true);
    QPalette faded = footer->palette();
    faded.setColor(QPalette::WindowText, DozelPalette::withOpacity(DozelPalette::ink, 0.72));
    footer->setPalette(faded);
    layout->addWidget(footer);

    focusRing = new FocusRing(this);

    connect(catalog.get(), &CatCatalogController::changed, this, &CatCatalogView::refresh);
    connect(&model, &DozelModel::changed, this, &CatCatalogView::refresh);
    connect(&model, &DozelModel::installedCatsChanged, catalog.get(),
            &CatCatalogController::relist);
    foreignChange.setInterval(400);
    connect(&foreignChange, &QTimer::timeout, this, [this] {
        if (!catalog->store()->changingID()) {
            foreignChange.stop();
            catalog->relist();
        }
        refresh();
    });
    refresh();
}

CatCatalogView::~CatCatalogView() {
    // A controller in the middle of an install finishes it (the staged pack is committed and
    // the model told); it goes once nothing runs any more, or with the application when that
    // ends first (its work then finds it gone and drops the result).
    if (catalog->busyID() || catalog->refreshing()) {
        CatCatalogController* still = catalog.release();
        still->setParent(QCoreApplication::instance());
        connect(still, &CatCatalogController::changed, still, [still] {
            if (!still->busyID() && !still->refreshing())
                still->deleteLater();
        });
    }
}

void CatCatalogView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!refreshedOnce) {
        refreshedOnce = true;
        catalog->refresh();
    }
}

void CatCatalogView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.setRenderHint(QPainter::Antialiasing);
    PaintedGround::paintInWindow(painter, *this);
    sheet.paint(painter, QRectF(rect()).adjusted(8, 8, -8, -8));
}

std::vector<CatalogRow*> CatCatalogView::rows() const {
    std::vector<CatalogRow*> all = entryRows;
    all.insert(all.end(), installedRows.begin(), installedRows.end());
    return all;
}

bool CatCatalogView::rowButtonsSettled() const {
    return rowButtonsPlaced.hasExpired(QApplication::doubleClickInterval());
}

void CatCatalogView::watchPlacement(QWidget* widget) {
    widget->installEventFilter(this);
}

bool CatCatalogView::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Show:
        rowButtonsPlaced.start();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // The press was aimed at what was here a moment ago.
        if (qobject_cast<QAbstractButton*>(watched) && !rowButtonsSettled())
            return true;
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

CatalogRow* CatCatalogView::row(const QString& id) const {
    for (CatalogRow* row : rows()) {
        if (row->id() == id)
            return row;
    }
    return nullptr;
}

void CatCatalogView::rebuildRows() {
    QStringList entryIDs;
    for (const CatCatalogEntry& entry : catalog->entries())
        entryIDs << entry.id;
    const QStringList installedIDs = catalog->installedOnlyIDs();
    if (entryIDs == builtEntryIDs && installedIDs == builtInstalledIDs) {
        // Same rows: only their entries may have new names, sizes or versions.
        for (std::size_t i = 0; i < entryRows.size(); ++i)
            entryRows[i]->setEntry(catalog->entries()[i]);
        return;
    }
    builtEntryIDs = entryIDs;
    builtInstalledIDs = installedIDs;

    // Everything between the empty note and the closing stretch goes; a row whose button led
    // here finishes its click first. A focus inside the list stays in it rather than passing
    // from each going button to the next.
    if (list->isAncestorOf(QApplication::focusWidget()))
        scroll->setFocus(Qt::OtherFocusReason);
    while (listLayout->count() > 2) {
        QLayoutItem* item = listLayout->takeAt(1);
        if (QWidget* widget = item->widget()) {
            if (widget == installedLabel) {
                widget->hide();
            } else {
                widget->hide();
                widget->deleteLater();
            }
        }
        delete item;
    }
    entryRows.clear();
    installedRows.clear();
    int at = 1;
    const auto watchRow = [this](CatalogRow* row) {
        for (QWidget* widget :
             {static_cast<QWidget*>(row), static_cast<QWidget*>(row->actionButton()),
              static_cast<QWidget*>(row->removeButton())})
            watchPlacement(widget);
    };
    for (const CatCatalogEntry& entry : catalog->entries()) {
        auto* row = new CatalogRow(*catalog, model, entry);
        watchRow(row);
        listLayout->insertWidget(at++, row);
        listLayout->insertWidget(at++, SettingsPaper::divider());
        entryRows.push_back(row);
    }
    if (!installedIDs.isEmpty()) {
        listLayout->insertWidget(at++, installedLabel);
        installedLabel->show();
        for (const QString& id : installedIDs) {
            auto* row = new CatalogRow(*catalog, model, id);
            watchRow(row);
            listLayout->insertWidget(at++, row);
            listLayout->insertWidget(at++, SettingsPaper::divider());
            installedRows.push_back(row);
        }
    }
}

void CatCatalogView::refresh() {
    const auto changing = catalog->changingID();
    if (changing && !catalog->busyID() && !foreignChange.isActive())
        foreignChange.start();

    setTextIfChanged(title, L10n::text("官方猫咪目录"));
    setTextIfChanged(refresher, L10n::text("刷新目录"));
    refresher->setToolTip(L10n::text("刷新目录"));
    refresher->setEnabled(!catalog->refreshing() && !changing);

    const auto& message = catalog->errorMessage();
    setShown(error, message.has_value());
    if (const QString shownMessage = message.value_or(QString()); error->text() != shownMessage) {
        error->setText(shownMessage);
        // Every line of a long failure shows (in German it takes three): the column's layout
        // would otherwise keep the label at the height it had for the text before and cut it.
        // The label counts its own minimum into the height it asks for, so the old minimum goes
        // first: a shorter failure after a longer one leaves no blank line above the list.
        error->setMinimumHeight(0);
        if (!shownMessage.isEmpty())
            error->setMinimumHeight(error->heightForWidth(contentSize.width() - 2 * padding));
    }

    rebuildRows();
    setShown(empty, catalog->entries().empty() && builtInstalledIDs.isEmpty());
    setTextIfChanged(empty, L10n::text("目录为空"));
    setTextIfChanged(installedLabel, L10n::text("已安装"));
    for (CatalogRow* row : rows())
        row->refresh();

    setTextIfChanged(footer, L10n::text("已下载的猫咪在离线时仍可使用"));
}

// --- A row -------------------------------------------------------------------------------------

CatalogRow::CatalogRow(CatCatalogController& controller, const DozelModel& model,
                       const CatCatalogEntry& entry, QWidget* parent)
    : QWidget(parent)
    , controller(controller)
    , model(model)
    , catID(entry.id)
    , entry(entry) {
    build(true);
    refresh();
}

CatalogRow::CatalogRow(CatCatalogController& controller, const DozelModel& model, const QString& id,
                       QWidget* parent)
    : QWidget(parent)
    , controller(controller)
    , model(model)
    , catID(id) {
    build(false);
    refresh();
}

void CatalogRow::build(bool catalogEntry) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    thumbnail = new QLabel;
    thumbnail->setFixedSize(thumbnailSide, thumbnailSide);
    thumbnail->setAlignment(Qt::AlignCenter);
    layout->addWidget(thumbnail, 0, catalogEntry ? Qt::AlignTop : Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    name = line(catalogEntry ? dozelDisplay(14, FontWeight::bold)
                             : dozelType(12, FontWeight::regular));
    texts->addWidget(name);
    if (catalogEntry) {
        source = line(dozelType(11, FontWeight::regular));
        texts->addWidget(source);
        // The rights on one line, elided; the whole text is the line's tooltip.
        rights = line(dozelType(11, FontWeight::regular), 1.0);
        texts->addWidget(rights);
        size = line(dozelType(11, FontWeight::regular));
        texts->addWidget(size);
    }
    layout->addLayout(texts, 1);
    layout->addSpacing(8);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(5);
    spinner = new PaperSpinner(DozelPalette::stamp);
    actions->addWidget(spinner);
    status = text(dozelType(11, FontWeight::regular));
    actions->addWidget(status);
    actions->addSpacing(3);
    action = new PaperChipButton(QString(), false);
    actions->addWidget(action);
    removal = new PaperChipButton(QString(), false);
    actions->addWidget(removal);
    // Reached by Tab, never kept from a click: a key pressed later goes elsewhere.
    action->setFocusPolicy(Qt::TabFocus);
    removal->setFocusPolicy(Qt::TabFocus);
    layout->addLayout(actions);
    layout->setAlignment(actions, catalogEntry ? Qt::AlignTop : Qt::AlignVCenter);

    connect(action, &QAbstractButton::clicked, this, [this] {
        if (this->entry)
            this->controller.install(*this->entry);
    });
    connect(removal, &QAbstractButton::clicked, this, [this] { this->controller.remove(catID); });
}

void CatalogRow::setButtonShown(QAbstractButton* button, bool shown) {
    if (!shown && button->hasFocus()) {
        for (QWidget* above = parentWidget(); above; above = above->parentWidget()) {
            if (auto* area = qobject_cast<QAbstractScrollArea*>(above)) {
                area->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
    }
    setShown(button, shown);
}

void CatalogRow::setEntry(const CatCatalogEntry& newEntry) {
    entry = newEntry;
}

void CatalogRow::refresh() {
    using Action = CatCatalogController::Action;
    const bool editable = model.canEditAnimal();
    const bool changing = controller.changingID().has_value();

    if (entry) {
        setTextIfChanged(name, CatalogTexts::name(*entry));
        setTextIfChanged(source, CatalogTexts::source(*entry));
        const QString rightsLine = CatalogTexts::rights(*entry);
        setShown(rights, !rightsLine.isEmpty());
        setTextIfChanged(rights, rightsLine);
        rights->setToolTip(rightsLine);
        const QString sizeLine = CatalogTexts::size(*entry);
        setShown(size, !sizeLine.isEmpty());
        setTextIfChanged(size, sizeLine);
        shown = controller.action(*entry);
    } else {
        setTextIfChanged(name, controller.displayName(catID));
        shown = Action::installed;
    }

    // The picture is the installed version's: an update replaces it, a removal takes it away,
    // and one that could not be read is asked for again at the next refresh.
    const auto installedVersion = controller.installedVersions().constFind(catID);
    const std::optional<qint64> version =
        installedVersion != controller.installedVersions().constEnd()
            ? std::optional<qint64>(*installedVersion)
            : std::nullopt;
    if (version != thumbnailVersion) {
        QPixmap picture;
        if (version) {
            if (const auto image = controller.store()->thumbnail(catID)) {
                picture = QPixmap::fromImage(image->scaled(
                    thumbnailSide, thumbnailSide, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            }
        }
        thumbnail->setPixmap(picture);
        thumbnailVersion = picture.isNull() ? std::nullopt : version;
    }

    const bool busy = shown == Action::busy;
    setShown(spinner, busy);
    setShown(status, busy || (entry && shown == Action::installed));
    setTextIfChanged(status, L10n::text(busy ? "正在下载…" : "已安装"));

    const bool offersInstall = shown == Action::download || shown == Action::update;
    setButtonShown(action, offersInstall);
    setTextIfChanged(action, L10n::text(shown == Action::update ? "更新" : "下载"));
    action->setEnabled(editable && !changing);

    setButtonShown(removal, shown == Action::installed);
    setTextIfChanged(removal, L10n::text("移除"));
    // Remove stays pressable while another cat downloads; the controller then does nothing.
    removal->setEnabled(editable);

    const QString why = editable ? QString() : L10n::text("请先停止休息，再更换猫咪。");
    action->setToolTip(why);
    removal->setToolTip(why);
}

QImage CatalogRow::thumbnailImage() const {
    return thumbnail->pixmap().toImage();
}

QString CatalogRow::nameText() const {
    return name->text();
}
QString CatalogRow::sourceText() const {
    return source ? source->text() : QString();
}
QString CatalogRow::rightsText() const {
    return rights && !rights->isHidden() ? rights->text() : QString();
}
QString CatalogRow::sizeText() const {
    return size && !size->isHidden() ? size->text() : QString();
}
