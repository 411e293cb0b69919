#include "tools/acceptance/AcceptanceController.h"

#include "assets/catalog/CatCatalogStore.h"
#include "assets/io/AtomicFile.h"
#include "core/overlay/OverlayLayout.h"
#include "localization/L10n.h"
#include "model/DozelModel.h"
#include "overlay/desktop/DesktopOverlayController.h"
#include "platform/ScreenSpace.h"
#include "platform/SystemScreens.h"
#include "style/chrome/PasteupWindowChrome.h"
#include "tools/acceptance/AcceptanceReport.h"
#include "tools/acceptance/AcceptanceView.h"
#include "tools/acceptance/NativeInputFilter.h"
#include "tools/common/SettingsChange.h"
#include "tools/common/ToolFiles.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The least room between the control window's frame and the probe window beside it.
constexpr double probeGap = 6;

constexpr char stoppedText[] = "本轮已停止，未完成项目保留为「未测试」。可以重新开始。";

Instant now() {
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

// The report is written again and again while the person works, and the person may kill the
// run at any moment: the new report goes to a synced temporary file that replaces the old one
// in one step, and a temporary file a kill left behind is of our naming, so the next run finds
// and removes it.
std::expected<void, DozelError> saveAtomically(const QByteArray& bytes, const QString& path) {
    if (auto replaced = AtomicFile::replace(path, bytes); !replaced)
        return std::unexpected(ToolFiles::writeError(path, qt_error_string(replaced.error().code)));
    return {};
}

// A control of the probe window at its place in the 640 × 420 canvas, scaled like the card.
void place(QWidget& control, const QRectF& canvas, double scale) {
    control.setGeometry(QRectF(canvas.x() * scale, canvas.y() * scale, canvas.width() * scale,
                               canvas.height() * scale)
                            .toRect());
}

// The probe's controls keep the card's geometry in every language, so a long text is set
// smaller (down to 60 % of the control's font) and broken into as many lines as the control has
// room for, rather than cut off. The text comes back with its line breaks, since push buttons
// don't wrap by themselves.
QString fitInto(QWidget& control, const QString& text, QSizeF room) {
    QFont font = control.font();
    const double natural = font.pointSizeF();
    QStringList lines;
    for (double scale = 1; scale >= 0.6 - 1e-9; scale -= 0.05) {
        font.setPointSizeF(natural * scale);
        QTextLayout layout(text, font);
        layout.beginLayout();
        double height = 0;
        double widest = 0;
        lines.clear();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(room.width());
            height += line.height();
            widest = std::max(widest, line.naturalTextWidth());
            lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
        }
        layout.endLayout();
        if (height <= room.height() && widest <= room.width())
            break;
    }
    control.setFont(font);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

AcceptanceController::AcceptanceController(QString directory, ScreenProvider screens,
                                           ReportWriter writer, QObject* parent)
    : QObject(parent)
    , directory_(std::move(directory))
    , screens_(screens ? std::move(screens) : ScreenProvider(&SystemScreens::list))
    , writer_(writer ? std::move(writer) : ReportWriter(&saveAtomically))
    , message_(L10n::text(QStringLiteral("准备开始")))
    ,
    // The run's own model: real clock and tick, nothing persisted.
    model_(std::make_unique<DozelModel>(nullptr, false, nullptr, std::nullopt,
                                        CatCatalogStore::standard())) {
    connect(model_.get(), &DozelModel::phaseDidChange, this, &AcceptanceController::phaseChanged);
    connect(model_.get(), &DozelModel::interactionDidOccur, this,
            &AcceptanceController::interaction);
}

AcceptanceController::~AcceptanceController() {
    finish();
    delete controlWindow_.data();
}

QString AcceptanceController::reportPath() const {
    return QDir(directory_).filePath(QLatin1String(AcceptanceReport::fileName));
}

DesktopOverlayController& AcceptanceController::overlay() {
    if (!overlay_) {
        QPointer<AcceptanceController> self(this);
        overlay_ = std::make_unique<DesktopOverlayController>(
            *model_, DesktopOverlayStyle::compact, [self]() -> std::vector<DozelScreen> {
                if (!self || !self->selectedScreen_)
                    return {};
                return {*self->selectedScreen_};
            });
    }
    return *overlay_;
}

bool AcceptanceController::resting() const {
    return model_->machine().phase() == SessionPhase::resting;
}

void AcceptanceController::setMessage(const QString& text) {
    message_ = text;
    emit changed();
}

void AcceptanceController::launch() {
    // What a run killed in the middle of a save left beside its report.
    AtomicFile::removeLeftovers(reportPath());
    auto* window = new QWidget;
    window->setWindowTitle(L10n::text(QStringLiteral("Dozel · 桌面验收")));
    PasteupWindowChrome::apply(window);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new AcceptanceView(*this, window);
    layout->addWidget(view);
    window->setFixedWidth(AcceptanceView::width);
    window->installEventFilter(this);
    // The run's one command. This desktop has no global menu bar, so the quit item lives in the
    // control window's context menu, and its Ctrl+Q works from the probe window too.
    auto* quitItem = new QAction(L10n::text(QStringLiteral("退出验收")), window);
    quitItem->setObjectName(QStringLiteral("quitAcceptance"));
    quitItem->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    quitItem->setShortcutContext(Qt::ApplicationShortcut);
    connect(quitItem, &QAction::triggered, this, &AcceptanceController::quit);
    window->addAction(quitItem);
    // The menu is a window of its own rather than the window's child, so it keeps the desktop's
    // plain menu look instead of inheriting the paper ground.
    controlMenu_ = std::make_unique<QMenu>();
    controlMenu_->addAction(quitItem);
    window->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(window, &QWidget::customContextMenuRequested, this,
            [this, window](QPoint at) { controlMenu_->popup(window->mapToGlobal(at)); });
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        quitting_ = true;
        finish();
        exportReport();
    });
    const std::vector<DozelScreen> screens = screens_();
    if (!screens.empty()) {
        const QRectF visible = ScreenSpace::current().toQt(screens.front().visibleFrame);
        // 16 points in from the top-left corner, or nearer the edge when that keeps the window
        // off the probe (which lies under the card, in the middle of the screen): on a screen
        // of 1440 or so, 16 points would put the window over the probe's Pass-Through corner.
        const QRectF probe =
            ScreenSpace::current().toQt(OverlayLayout(screens.front().visibleFrame).frame);
        const double besideProbe = probe.left() - probeGap - AcceptanceView::width - visible.left();
        const int inset = int(std::clamp(besideProbe, 0.0, 16.0));
        window->move(int(visible.left()) + inset, int(visible.top()) + 16);
    }
    window->resize(AcceptanceView::width, view->heightFor(*window));
    controlWindow_ = window;
    window->show();
    window->raise();
    window->activateWindow();
    exportReport();
}

void AcceptanceController::quit() {
    // Qt quits only once every window has agreed to close, and the probe window answers a
    // close by stopping the run and staying: from here on every window may close, and the
    // run's end (finish, a last write) comes with the application's aboutToQuit.
    quitting_ = true;
    QCoreApplication::quit();
}

void AcceptanceController::start() {
    std::vector<DozelScreen> screens = screens_();
    const QPointF pointer = ScreenSpace::current().toScreen(QPointF(QCursor::pos()));
    std::optional<DozelScreen> chosen;
    for (const DozelScreen& screen : screens) {
        if (screen.frame.contains(pointer)) {
            chosen = screen;
            break;
        }
    }
    if (!chosen) {
        screens = screens_();
        if (!screens.empty())
            chosen = screens.front();
    }
    if (!chosen) {
        setMessage(L10n::text(QStringLiteral("没有可访问的显示器，请在桌面会话的终端中运行。")));
        return;
    }
    finish();
    selectedScreen_ = chosen;
    run_ = AcceptanceRun();
    run_.start(now());
    active_ = true;
    muted_ = false;
    completedTypingBeforeOtherClicks_ = false;
    wasFocusedAtAppearance_ = false;

    // Every mouse press of the application, native ones only, interrupts the typing check.
    input_ = new NativeInputFilter(this);
    connect(input_, &NativeInputFilter::nativeMouseDown, this,
            &AcceptanceController::interruptTyping);
    qApp->installEventFilter(input_);

    changeSettings(*model_, [](SessionSettings& s) { s.workSeconds = 3; });
    changeSettings(*model_, [](SessionSettings& s) { s.breakSeconds = 600; });
    changeSettings(*model_, [](SessionSettings& s) { s.autoRestart = false; });
    changeSettings(*model_, [](SessionSettings& s) { s.completeBreak = false; });
    changeSettings(*model_, [](SessionSettings& s) { s.soundEnabled = true; });
    makeProbe(*chosen);
    model_->beginTicking();
    model_->start();
    message_ =
        L10n::text(QStringLiteral("在右侧输入框持续输入。3 秒后猫咪出现，先不要点击其他控件。"));
    emit changed();
    exportReport();
}

void AcceptanceController::makeProbe(const DozelScreen& screen) {
    const OverlayLayout layout(screen.visibleFrame);
    const double scale = layout.scale;
    const QRect frame = ScreenSpace::current().toQt(layout.frame).toRect();

    auto* window = new QWidget;
    window->setObjectName(QStringLiteral("org.dozel.acceptance-probe"));
    window->setWindowTitle(L10n::text(QStringLiteral("输入与穿透探针 · 请先持续输入")));
    window->setAutoFillBackground(true);

    const QString guidance =
        L10n::text(QStringLiteral("猫咪出现前后持续输入；输入内容不写入报告。"));
    auto* label = new QLabel(window);
    place(*label, {100, 12, 470, 22}, scale);
    label->setAlignment(Qt::AlignCenter);
    label->setText(fitInto(*label, guidance, label->size()));
    label->setAccessibleName(guidance);

    auto* field = new QLineEdit(window);
    field->setObjectName(QStringLiteral("probeField"));
    field->setPlaceholderText(L10n::text(QStringLiteral("在这里持续输入，等待猫咪出现")));
    field->setAccessibleName(L10n::text(QStringLiteral("验收输入框；输入内容不保存")));
    place(*field, {130, 40, 380, 26}, scale);
    // Only that an edit happened matters; the text itself is never read.
    connect(field, &QLineEdit::textEdited, this, [this] { typingEdited(); });
    field->installEventFilter(this);

    const auto button = [&](const QString& text, const QRectF& canvas) {
        auto* made = new QPushButton(window);
        place(*made, canvas, scale);
        // Room inside the button's bevel.
        made->setText(fitInto(*made, text, QSizeF(made->size()) - QSizeF(10, 6)));
        made->setAccessibleName(text);
        return made;
    };
    auto* covered = button(L10n::text(QStringLiteral("猫咪遮挡探针")), {320, 190, 115, 36});
    covered->setObjectName(QStringLiteral("coveredProbe"));
    connect(covered, &QPushButton::clicked, this, &AcceptanceController::coveredProbeClicked);

    auto* through = button(L10n::text(QStringLiteral("穿透")), {22, 353, 56, 44});
    through->setObjectName(QStringLiteral("clickThroughProbe"));
    through->setToolTip(L10n::text(QStringLiteral("猫咪出现后点击；应穿过其透明区域送达这个按钮")));
    connect(through, &QPushButton::clicked, this, &AcceptanceController::clickThrough);

    // The content area lies exactly where the card goes; the frame of the window manager
    // comes around it.
    window->setGeometry(frame);
    window->setFixedSize(frame.size());
    window->installEventFilter(this);
    probeWindow_ = window;
    probeField_ = field;
    window->show();
    window->raise();
    window->activateWindow();
    field->setFocus(Qt::OtherFocusReason);
}

bool AcceptanceController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Close && !quitting_) {
        if (watched == controlWindow_.data()) {
            event->ignore();
            quit();
            return true;
        }
        if (watched == probeWindow_.data()) {
            event->ignore();
            stop();
            return true;
        }
    }
    if (event->type() == QEvent::WindowDeactivate && watched == probeWindow_.data())
        interruptTyping();
    if (event->type() == QEvent::FocusOut && watched == probeField_.data())
        interruptTyping();
    return QObject::eventFilter(watched, event);
}

void AcceptanceController::phaseChanged(SessionPhase phase) {
    if (finishing_ || !active_)
        return;
    switch (phase) {
    case SessionPhase::working:
    case SessionPhase::paused:
        overlay().hide();
        break;
    case SessionPhase::resting:
        overlay().present();
        wasFocusedAtAppearance_ = probeWindow_ && QApplication::activeWindow() == probeWindow_ &&
                                  probeField_ && probeField_->hasFocus();
        run_.appeared();
        message_ = L10n::text(
            QStringLiteral("猫咪出现后继续输入几个字符；再点击猫咪、左下「穿透」按钮并抚摸。"));
        emit changed();
        exportReport();
        break;
    case SessionPhase::leaving:
        setMessage(L10n::text(QStringLiteral("猫咪正在离开。")));
        break;
    case SessionPhase::idle:
        overlay().hide();
        if (run_.catAppeared() && active_) {
            record(AcceptanceCheck::dismissal, true,
                   QStringLiteral("break completed and owned overlay removed"));
            active_ = false;
            saveCompletion();
            model_->endTicking();
        }
        break;
    }
}

void AcceptanceController::interaction(const DozelInteraction& interaction) {
    if (!active_ || !run_.catAppeared() || !resting())
        return;
    if (interaction.isWiggle()) {
        // Only a click the window system delivered counts, not one the application made up.
        if (input_ && input_->currentIsLeftMouse())
            record(AcceptanceCheck::catClick, true,
                   QStringLiteral("cat action during routed native mouse event"));
        return;
    }
    if (interaction.soundEnabled())
        record(AcceptanceCheck::petting, true,
               QStringLiteral("live pointer polling triggered purr feedback with sound enabled"));
    else
        record(AcceptanceCheck::mutedPetting, true,
               QStringLiteral("live pointer polling triggered purr feedback with sound disabled"));
}

void AcceptanceController::typingEdited() {
    if (!active_ || !run_.catAppeared() || completedTypingBeforeOtherClicks_ || !input_ ||
        !input_->currentIsKeyPress())
        return;
    completedTypingBeforeOtherClicks_ = true;
    if (wasFocusedAtAppearance_)
        record(
            AcceptanceCheck::typingFocus, true,
            QStringLiteral(
                "native key edit after cat appearance; same-app field remained first responder"));
    else
        record(AcceptanceCheck::typingFocus, false,
               QStringLiteral("field was not focused when the cat appeared"));
}

void AcceptanceController::interruptTyping() {
    if (!active_ || !run_.catAppeared() ||
        run_.status(AcceptanceCheck::typingFocus) != AcceptanceStatus::pending)
        return;
    run_.interruptTyping();
    message_ = L10n::text(QStringLiteral(
        "持续输入检查被点击或切换焦点打断。该项保持未测试，需重新开始后先持续输入。"));
    emit changed();
    exportReport();
}

void AcceptanceController::clickThrough() {
    if (!active_ || !resting() || !input_ || !input_->currentIsLeftMouse())
        return;
    completedTypingBeforeOtherClicks_ = true;
    record(AcceptanceCheck::clickThrough, true,
           QStringLiteral("native mouse action delivered to owned underlying button"));
}

void AcceptanceController::coveredProbeClicked() {
    if (!active_ || !resting() || !input_ || !input_->currentIsLeftMouse())
        return;
    record(AcceptanceCheck::catClick, false,
           QStringLiteral("mouse click reached owned probe beneath cat silhouette"));
}

void AcceptanceController::mute() {
    if (!active_ || !run_.catAppeared() || !run_.canMute())
        return;
    changeSettings(*model_, [](SessionSettings& s) { s.soundEnabled = false; });
    muted_ = true;
    setMessage(
        L10n::text(QStringLiteral("声音已关闭。再次来回抚摸猫咪，出现呼噜文字后确认是否安静。")));
}

void AcceptanceController::recordListening(AcceptanceCheck check, bool passed) {
    if (!active_ || !run_.catAppeared())
        return;
    record(check, passed,
           passed ? QStringLiteral("user-reported listening confirmation")
                  : QStringLiteral("user-reported listening failure"));
}

void AcceptanceController::record(AcceptanceCheck check, bool passed, const QString& evidence) {
    run_.observe(check, passed, evidence);
    emit changed();
    exportReport();
}

void AcceptanceController::closeProbe() {
    if (QWidget* window = probeWindow_.data()) {
        probeWindow_ = nullptr;
        probeField_ = nullptr;
        window->removeEventFilter(this);
        window->hide();
        window->deleteLater();
    }
}

void AcceptanceController::finish() {
    finishing_ = true;
    model_->stop();
    model_->endTicking();
    if (input_) {
        qApp->removeEventFilter(input_);
        input_->deleteLater();
        input_ = nullptr;
    }
    if (overlay_)
        overlay_->hide();
    closeProbe();
    const bool wasActive = active_;
    active_ = false;
    finishing_ = false;
    if (wasActive)
        emit changed();
}

void AcceptanceController::stop() {
    finish();
    setMessage(L10n::text(QString::fromUtf8(stoppedText)));
    exportReport();
}

void AcceptanceController::exportReport() {
    const auto folder = ToolFiles::makeFolder(directory_);
    std::expected<void, DozelError> written = folder;
    if (written) {
        const auto bytes =
            AcceptanceReport::encode(run_, int(screens_().size()), QDateTime::currentDateTimeUtc());
        written = bytes ? writer_(*bytes, reportPath())
                        : std::unexpected(ToolFiles::writeError(reportPath(), bytes.error()));
    }
    if (written) {
        if (saveError_) {
            saveError_.reset();
            emit changed();
        }
        return;
    }
    const QString text = L10n::text(QStringLiteral("报告保存失败：{0}。可重试「保存报告」。"))
                             .replace(QStringLiteral("{0}"), written.error().message);
    saveError_ = text;
    message_ = text;
    emit changed();
}

void AcceptanceController::saveCompletion() {
    exportReport();
    setMessage(saveError_
                   ? *saveError_
                   : L10n::text(QStringLiteral("猫咪已离开。报告已保存；未测项目不会自动通过。")));
}
