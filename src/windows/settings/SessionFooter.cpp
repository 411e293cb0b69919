#include "windows/settings/SessionFooter.h"

#include "style/buttons/PaperTabButton.h"

#include <QAbstractButton>

#include <algorithm>

namespace {

constexpr int gap = 8;
// Stop on the link's row stands beside the link, diagonally below the main tab: a smaller gap
// above it reads the same and keeps the column within its height.
constexpr int stackedGap = 4;

QMargins shadowRoom() {
    return PaperTabButton::shadowMargins();
}

int ribbonHeight() {
    return static_cast<int>(PaperTabButton::minimumHeight);
}

// The width of a tab's paper at its natural size.
int paperWidth(const QWidget* tab) {
    const QMargins room = shadowRoom();
    return tab->sizeHint().width() - room.left() - room.right();
}

} // namespace

SessionFooter::SessionFooter(QAbstractButton* primary, QAbstractButton* stop, QWidget* link,
                             QWidget* parent)
    : QWidget(parent)
    , primary(primary)
    , stop(stop)
    , link(link) {
    for (QWidget* child : {static_cast<QWidget*>(primary), static_cast<QWidget*>(stop), link})
        child->setParent(this);
    // The link lies over the main tab's shadow room: it is stacked last so it takes its clicks.
    link->raise();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

bool SessionFooter::fitsBeside(int width) const {
    return stop->isHidden() || paperWidth(primary) + gap + paperWidth(stop) <= width;
}

int SessionFooter::shadowBelow() const {
    return beside ? 0 : shadowRoom().bottom();
}

QSize SessionFooter::sizeHint() const {
    const QMargins room = shadowRoom();
    if (beside)
        return {paperWidth(primary), room.top() + ribbonHeight() + gap + link->sizeHint().height()};
    // Stop on the link's row, with its shadow room below.
    return {paperWidth(primary),
            room.top() + ribbonHeight() + stackedGap + ribbonHeight() + room.bottom()};
}

void SessionFooter::relayout() {
    const bool next = fitsBeside(width() > 0 ? width() : paperWidth(primary));
    if (next != beside) {
        beside = next;
        updateGeometry();
    }
    place();
}

void SessionFooter::resizeEvent(QResizeEvent*) {
    relayout();
}

void SessionFooter::place() {
    const QMargins room = shadowRoom();
    const int tabHeight = ribbonHeight() + room.top() + room.bottom();
    // The main tab's paper starts at the footer's left edge; its shadow room lies outside.
    const int primaryWidth =
        std::min(primary->sizeHint().width(), width() + room.left() + room.right());
    primary->setGeometry(-room.left(), 0, primaryWidth, tabHeight);

    const int linkTop = room.top() + ribbonHeight() + (beside ? gap : stackedGap);
    const QSize linkSize = link->sizeHint();
    const int stopWidth = stop->sizeHint().width();
    if (beside) {
        const int paperRight = -room.left() + primaryWidth - room.right();
        stop->setGeometry(paperRight + gap - room.left(), 0, stopWidth, tabHeight);
        link->setGeometry(0, linkTop, std::min(linkSize.width(), width()), linkSize.height());
    } else {
        stop->setGeometry(width() + room.right() - stopWidth, linkTop - room.top(), stopWidth,
                          tabHeight);
        const int linkWidth = std::min(linkSize.width(), width() - paperWidth(stop) - gap);
        link->setGeometry(0, linkTop + (ribbonHeight() - linkSize.height()) / 2, linkWidth,
                          linkSize.height());
    }
}
