#include "tools/acceptance/AcceptanceView.h"

#include "localization/L10n.h"
#include "style/buttons/PaperChipButton.h"
#include "style/buttons/PaperTabButton.h"
#include "style/buttons/QuietPaperButton.h"
#include "style/palette/DozelPalette.h"
#include "style/paper/PaintedGround.h"
#include "style/paper/PaperCard.h"
#include "style/paper/PaperShapes.h"
#include "style/type/TextOutline.h"
#include "style/type/TextStyle.h"
#include "tools/acceptance/AcceptanceController.h"
#include "windows/settings/SettingsPaper.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr double cardInset = 12;
constexpr double columnInset = 22;
constexpr int columnWidth = AcceptanceView::width - 2 * int(cardInset + columnInset);

QString text(const char* key) {
    return L10n::text(QString::fromUtf8(key));
}

void setColour(QWidget& widget, QColor colour) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget.setPalette(palette);
}

QLabel* makeLabel(const QString& content, QFont font, QColor colour, QWidget* parent) {
    auto* label = new QLabel(content, parent);
    label->setFont(font);
    label->setWordWrap(true);
    setColour(*label, colour);
    return label;
}

// A label on a piece of torn pale paper, turned a little about its centre.
class TornNote final : public QLabel {
public:
    TornNote(std::uint64_t seed, double tilt, QMargins inset, QWidget* parent)
        : QLabel(parent)
        , shape_{seed, 0.8}
        , tilt_(tilt) {
        setWordWrap(true);
        setAlignment(Qt::AlignTop | Qt::AlignLeading);
        setContentsMargins(inset);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
            painter.setTransform(turnAbout(box.center(), tilt_));
            painter.fillPath(shape_.path(box), DozelPalette::pale);
        }
        QLabel::paintEvent(event);
    }

private:
    TornPaperShape shape_;
    double tilt_;
};

// The paper divider with room above and below it.
void addDivider(QVBoxLayout& column) {
    column.addSpacing(12);
    column.addWidget(SettingsPaper::divider());
    column.addSpacing(12);
}

// The state of one check: an icon and its word on a small rounded chip, turned by the state.
class StatusChip final : public QWidget {
public:
    explicit StatusChip(QWidget* parent)
        : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void setStatus(AcceptanceStatus status) {
        status_ = status;
        const QFontMetricsF metrics(font());
        word_ = text(status == AcceptanceStatus::passed   ? "已通过"
                     : status == AcceptanceStatus::failed ? "未通过"
                                                          : "未测试")
                    .toUpper();
        const QFontMetricsF wordMetrics(dozelLabel(10, FontWeight::bold));
        setFixedSize(int(std::ceil(6 + 11 + 4 + wordMetrics.horizontalAdvance(word_) + 6 + 2)),
                     int(std::ceil(3 + std::max(11.0, wordMetrics.height()) + 3 + 2)));
        setAccessibleName(word_);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const QColor colour = status_ == AcceptanceStatus::passed   ? DozelPalette::ink
                              : status_ == AcceptanceStatus::failed ? DozelPalette::alert
                                                                    : DozelPalette::secondary;
        const QColor fill =
            status_ == AcceptanceStatus::passed ? DozelPalette::sun : DozelPalette::pale;
        const double tilt = status_ == AcceptanceStatus::failed ? 0.7 : -0.4;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        painter.setTransform(turnAbout(box.center(), tilt));
        QPainterPath chip;
        chip.addRoundedRect(box, 3, 3);
        painter.fillPath(chip, fill);
        painter.setPen(QPen(DozelPalette::withOpacity(DozelPalette::ink, 0.12), 1));
        painter.drawPath(chip);

        // The icon: a ring for untested, a filled disc with a tick or a cross otherwise.
        const QRectF icon(box.left() + 6, box.center().y() - 5, 10, 10);
        if (status_ == AcceptanceStatus::pending) {
            painter.setPen(QPen(colour, 1.4));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(icon.adjusted(0.7, 0.7, -0.7, -0.7));
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            painter.drawEllipse(icon);
            painter.setPen(QPen(fill, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(Qt::NoBrush);
            const QPointF c = icon.center();
            if (status_ == AcceptanceStatus::passed) {
                painter.drawPolyline(QList<QPointF>{c + QPointF(-2.6, 0.2), c + QPointF(-0.7, 2.1),
                                                    c + QPointF(2.7, -1.9)});
            } else {
                painter.drawLine(c + QPointF(-2.2, -2.2), c + QPointF(2.2, 2.2));
                painter.drawLine(c + QPointF(-2.2, 2.2), c + QPointF(2.2, -2.2));
            }
        }
        // As an outline, so the word runs straight on the turned chip.
        const QFont wordFont = dozelLabel(10, FontWeight::bold);
        const QPointF wordAt(icon.right() + 4,
                             box.center().y() - QFontMetricsF(wordFont).height() / 2);
        painter.fillPath(TextOutline::line(word_, wordFont).translated(wordAt), colour);
    }

private:
    AcceptanceStatus status_ = AcceptanceStatus::pending;
    QString word_;
};

} // namespace

// The middle of the card, between the guidance and the buttons, which scrolls when the screen
// is too short for the whole card. It asks for the height of all of its content, so the card's
// natural height is the whole card, and shrinks down to a few rows.
class AcceptanceView::MiddleScroll final : public QScrollArea {
public:
    explicit MiddleScroll(QWidget* content, QWidget* parent)
        : QScrollArea(parent) {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // The content is sized here, at its height for the width it has: a resizing scroll area
        // would hold it at its minimum size, which word-wrapped labels overstate.
        setWidgetResizable(false);
        setWidget(content);
        viewport()->setAutoFillBackground(false);
        content->setAutoFillBackground(false);
        setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
        // No tab stop of its own: the buttons inside are brought into view as they take the
        // focus, and the wheel and the scroll bar move the checks.
        setFocusPolicy(Qt::NoFocus);
    }

    QSize sizeHint() const override { return {columnWidth, widget()->heightForWidth(columnWidth)}; }

    // Gives the content its height for its width: the whole width when that fits, else the
    // width the scroll bar leaves.
    void fitContent() {
        const QRect room = contentsRect();
        int width = room.width();
        int height = widget()->heightForWidth(width);
        if (height > room.height()) {
            width -= verticalScrollBar()->sizeHint().width();
            height = widget()->heightForWidth(width);
        }
        widget()->resize(width, height);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        fitContent();
        QScrollArea::resizeEvent(event);
    }
    QSize minimumSizeHint() const override {
        return {columnWidth, std::min(shortest, sizeHint().height())};
    }

private:
    // The least the middle shows: about four check rows.
    static constexpr int shortest = 110;
};

QString AcceptanceView::title(AcceptanceCheck check) {
    switch (check) {
    case AcceptanceCheck::typingFocus:
        return text("出现后持续输入（同应用）");
    case AcceptanceCheck::catClick:
        return text("真实点击猫咪");
    case AcceptanceCheck::clickThrough:
        return text("点击透明区域下的「穿透」");
    case AcceptanceCheck::petting:
        return text("抚摸触发呼噜反馈");
    case AcceptanceCheck::audiblePurr:
        return text("呼噜声听感（人工确认）");
    case AcceptanceCheck::mutedPetting:
        return text("静音后仍可触发文字反馈");
    case AcceptanceCheck::silentPurr:
        return text("静音听感（人工确认）");
    case AcceptanceCheck::dismissal:
        return text("猫咪离场并移除窗口");
    }
    return {};
}

AcceptanceView::AcceptanceView(AcceptanceController& controller, QWidget* parent)
    : QWidget(parent)
    , controller_(controller) {
    setFixedWidth(width);
    setFont(dozelTypeFace());
    auto* column = new QVBoxLayout(this);
    const int inset = int(cardInset + columnInset);
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(0);

    column->addWidget(makeLabel(text("让互动真正跑一遍"), dozelDisplay(21, FontWeight::bold),
                                DozelPalette::ink, this));
    column->addSpacing(6);
    column->addWidget(makeLabel(
        text(
            "使用真实输入与点击，不请求任何特殊权限。\n开始后，抚摸会播放呼噜声。输入内容不保存。"),
        dozelType(11, FontWeight::regular), DozelPalette::secondary, this));
    column->addSpacing(12);
    message_ = new TornNote(73, -0.25, QMargins(10, 10, 10, 10), this);
    message_->setFont(dozelType(12, FontWeight::medium));
    message_->setMinimumHeight(42);
    setColour(*message_, DozelPalette::ink);
    column->addWidget(message_);

    auto* middle = new QWidget;
    auto* body = new QVBoxLayout(middle);
    // Its height comes from its width (MiddleScroll), not from the labels' minimum sizes.
    body->setSizeConstraint(QLayout::SetNoConstraint);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    addDivider(*body);

    auto* checks = new QVBoxLayout;
    checks->setSpacing(7);
    for (std::size_t i = 0; i < allAcceptanceChecks.size(); ++i) {
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        QLabel* name = makeLabel(title(allAcceptanceChecks[i]), dozelType(12, FontWeight::regular),
                                 DozelPalette::ink, this);
        titles_[i] = name;
        row->addWidget(name, 1);
        row->addSpacing(10);
        auto* chip = new StatusChip(this);
        chips_[i] = chip;
        row->addWidget(chip, 0, Qt::AlignVCenter);
        checks->addLayout(row);
    }
    body->addLayout(checks);
    addDivider(*body);

    body->addWidget(makeLabel(text("先抚摸并确认听感，再关闭声音测试。"),
                              dozelType(10.5, FontWeight::regular), DozelPalette::secondary, this));
    body->addSpacing(10);
    auto chipButton = [this](const char* key) {
        auto* button = new PaperChipButton(text(key), false, this);
        button->setFocusPolicy(Qt::StrongFocus);
        return button;
    };
    heard_ = chipButton("听到呼噜");
    notHeard_ = chipButton("没听到");
    mute_ = chipButton("关闭声音再抚摸");
    silent_ = chipButton("确认安静");
    stillHeard_ = chipButton("静音后仍有声音");
    auto* confirmations = new QVBoxLayout;
    confirmations->setSpacing(7);
    const std::array<std::array<PaperButton*, 2>, 3> rows{
        {{heard_, notHeard_}, {mute_, silent_}, {stillHeard_, nullptr}}};
    for (const auto& buttons : rows) {
        // A pair whose labels are too long for one line in this language stands one above the
        // other rather than squeeze its labels.
        int natural = -6;
        for (PaperButton* button : buttons)
            if (button)
                natural += 6 + button->sizeHint().width();
        auto* row = new QBoxLayout(natural <= columnWidth ? QBoxLayout::LeftToRight
                                                          : QBoxLayout::TopToBottom);
        row->setSpacing(row->direction() == QBoxLayout::LeftToRight ? 6 : 7);
        for (PaperButton* button : buttons)
            if (button)
                row->addWidget(button, 0, Qt::AlignLeft);
        if (row->direction() == QBoxLayout::LeftToRight)
            row->addStretch(1);
        confirmations->addLayout(row);
    }
    body->addLayout(confirmations);

    saveError_ = new TornNote(79, 0.3, QMargins(9, 6, 9, 6), this);
    saveError_->setFont(dozelType(10.5, FontWeight::semibold));
    setColour(*saveError_, DozelPalette::alert);
    body->addSpacing(8);
    body->addWidget(saveError_);

    body->addSpacing(10);
    body->addWidget(
        makeLabel(text("完成互动后，点猫咪旁的「结束休息」（紧凑条为「回去吧」）。\n同应用输入框不"
                       "等于跨应用焦点验收；全屏、多屏和屏幕阅读器另测。"),
                  dozelType(10.5, FontWeight::regular), DozelPalette::secondary, this));
    body->addStretch(1);
    middle_ = new MiddleScroll(middle, this);
    column->addWidget(middle_);
    column->addSpacing(12);
    column->addStretch(1);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(8);
    start_ = new PaperTabButton(text("开始验收"), PaperTone::sun, false, this);
    stop_ = new PaperTabButton(text("停止"), PaperTone::cream, false, this);
    save_ = new QuietPaperButton(text("保存报告"), DozelPalette::stamp, this);
    save_->setToolTip(text("自动保存到 acceptance.json；未完成项目保留为未测试。"));
    buttonRow->addWidget(start_);
    buttonRow->addWidget(stop_);
    buttonRow->addStretch(1);
    buttonRow->addWidget(save_);
    column->addLayout(buttonRow);
    for (PaperButton* button : {start_, stop_, save_})
        button->setFocusPolicy(Qt::StrongFocus);

    // Tab order follows reading order: confirmations, then start, stop and save.
    setTabOrder(heard_, notHeard_);
    setTabOrder(notHeard_, mute_);
    setTabOrder(mute_, silent_);
    setTabOrder(silent_, stillHeard_);
    setTabOrder(stillHeard_, start_);
    setTabOrder(start_, stop_);
    setTabOrder(stop_, save_);

    connect(heard_, &QAbstractButton::clicked, this,
            [this] { controller_.recordListening(AcceptanceCheck::audiblePurr, true); });
    connect(notHeard_, &QAbstractButton::clicked, this,
            [this] { controller_.recordListening(AcceptanceCheck::audiblePurr, false); });
    connect(mute_, &QAbstractButton::clicked, this, [this] { controller_.mute(); });
    connect(silent_, &QAbstractButton::clicked, this,
            [this] { controller_.recordListening(AcceptanceCheck::silentPurr, true); });
    connect(stillHeard_, &QAbstractButton::clicked, this,
            [this] { controller_.recordListening(AcceptanceCheck::silentPurr, false); });
    connect(start_, &QAbstractButton::clicked, this, [this] { controller_.start(); });
    connect(stop_, &QAbstractButton::clicked, this, [this] { controller_.stop(); });
    connect(save_, &QAbstractButton::clicked, this, [this] { controller_.exportReport(); });
    connect(&controller_, &AcceptanceController::changed, this, &AcceptanceView::refresh);
    refresh();
}

void AcceptanceView::refresh() {
    const AcceptanceRun& run = controller_.run();
    const bool active = controller_.active();
    const bool muted = controller_.muted();
    message_->setText(controller_.message());
    for (std::size_t i = 0; i < allAcceptanceChecks.size(); ++i) {
        static_cast<StatusChip*>(chips_[i])->setStatus(run.status(allAcceptanceChecks[i]));
        // A row's box layout does not ask its wrapping title for its height: give it the
        // height of its lines at the width the chip leaves, measured as the label paints
        // (QLabel's own measure rounds every advance and may count a line too many).
        const QRectF room(0, 0, columnWidth - 16 - chips_[i]->width(), 10'000);
        titles_[i]->setMinimumHeight(int(
            std::ceil(QFontMetricsF(titles_[i]->font())
                          .boundingRect(room, Qt::TextWordWrap | Qt::AlignLeft, titles_[i]->text())
                          .height())));
    }

    const auto passed = [&](AcceptanceCheck check) {
        return run.status(check) == AcceptanceStatus::passed;
    };
    const bool purrPair = active && passed(AcceptanceCheck::petting) && !muted;
    heard_->setEnabled(purrPair);
    notHeard_->setEnabled(purrPair);
    mute_->setEnabled(
        active && run.status(AcceptanceCheck::audiblePurr) != AcceptanceStatus::pending && !muted);
    const bool silencePair = active && passed(AcceptanceCheck::mutedPetting);
    silent_->setEnabled(silencePair);
    stillHeard_->setEnabled(silencePair);
    const QString waiting = text("等待{0}通过");
    const QString waitingPetting =
        QString(waiting).replace(QStringLiteral("{0}"), title(AcceptanceCheck::petting));
    const QString waitingMuted =
        QString(waiting).replace(QStringLiteral("{0}"), title(AcceptanceCheck::mutedPetting));
    heard_->setToolTip(waitingPetting);
    notHeard_->setToolTip(waitingPetting);
    mute_->setToolTip(waitingPetting);
    silent_->setToolTip(waitingMuted);
    stillHeard_->setToolTip(waitingMuted);

    start_->setText(run.startedAt() ? text("重新开始") : text("开始验收"));
    start_->setEnabled(!active);
    stop_->setVisible(active);
    saveError_->setVisible(controller_.saveError().has_value());
    saveError_->setText(controller_.saveError().value_or(QString()));
    // The rows' new heights reach the middle's layout only with its next layout pass; the
    // window's height below needs them now.
    middle_->widget()->layout()->invalidate();
    middle_->updateGeometry();
    middle_->fitContent();
    updateGeometry();
    fitWindow();
}

void AcceptanceView::fitWindow() {
    QWidget* window = this->window();
    if (window == this || !window->isVisible())
        return;
    window->resize(width, heightFor(*window));
}

int AcceptanceView::heightFor(const QWidget& window) const {
    const int natural = heightForWidth(width);
    const QScreen* screen = window.screen();
    if (!screen)
        return natural;
    // Down to the screen's free area's bottom edge, less the window's lower frame and a margin;
    // the middle scrolls when that is less than the whole card.
    const QRect free = screen->availableGeometry();
    const int frameBelow = window.frameGeometry().bottom() - window.geometry().bottom();
    const int top = std::max(window.geometry().top(), free.top());
    const int room = free.bottom() + 1 - top - frameBelow - screenMargin;
    return std::max(minimumSizeHint().height(), std::min(natural, room));
}

bool AcceptanceView::middleScrolls() const {
    return middle_->verticalScrollBar()->maximum() > 0;
}

bool AcceptanceView::eventFilter(QObject* watched, QEvent* event) {
    // Placed, framed or moved by the window manager: fit the screen below the new place.
    if (watched == window() && (event->type() == QEvent::Show || event->type() == QEvent::Move))
        fitWindow();
    return QWidget::eventFilter(watched, event);
}

void AcceptanceView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (window() != this)
        window()->installEventFilter(this);
}

int AcceptanceView::heightForWidth(int) const {
    return std::max(minimumHeight, layout()->totalHeightForWidth(width));
}

QSize AcceptanceView::sizeHint() const {
    return {width, heightForWidth(width)};
}

void AcceptanceView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintedGround::paintInWindow(painter, *this);
    static const PaperCard card(0.2, 71, 1.2, 0);
    const QRectF content = QRectF(rect()).adjusted(cardInset, cardInset, -cardInset, -cardInset);
    card.paint(painter, content);
}
