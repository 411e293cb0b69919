// The clock-driven core of the model: the tick, the one change funnel every operation on the
// machine passes through, the cycle operations and the texts that show the cycle.
#include "core/session/TimeDisplay.h"
#include "localization/L10n.h"
#include "model/DozelModel.h"

namespace {

// Five ticks a second, so a change that only time brings about can show up to about a fifth of a
// second late.
constexpr int tickMilliseconds = 200;

} // namespace

// Runs the operation on a copy of the machine, publishes the copy and the current instant, then
// brings the rest of the model in line if the phase differs. An operation that keeps the phase
// stops after those two publishes, which is the case for most ticks.
void DozelModel::change(const std::function<void(SessionMachine&, Instant)>& operation) {
    const SessionPhase before = machine_.phase();
    // The departure starts from the pose the cat had just before the change.
    const CatPose poseBefore = catPose(clock_->now(), false);

    // Working on a copy means machine_ is replaced in one step, and listeners never see a
    // half-done operation.
    SessionMachine changed = machine_;
    operation(changed, clock_->now());
    publish(machine_, changed, &DozelModel::machineChanged);
    // Must precede the switch below, which takes now_ as the start of the rest or the departure.
    publish(now_, clock_->now(), &DozelModel::nowChanged);

    const SessionPhase phase = machine_.phase();
    if (phase == before)
        return;

    // loadAnimation compares this count with the one it was given. A load begun at 4 that ends at
    // 5 is refused, even if that break is already over.
    if (phase == SessionPhase::resting)
        ++animalSessionGeneration_;

    switch (phase) {
    case SessionPhase::idle:
    case SessionPhase::working:
    case SessionPhase::paused:
        publish(restStarted_, std::optional<Instant>(), &DozelModel::restStartedChanged);
        publish(leaveStarted_, std::optional<Instant>(), &DozelModel::leaveStartedChanged);
        publish(departurePose_, std::optional<CatPose>(), &DozelModel::departurePoseChanged);
        break;
    case SessionPhase::resting:
        publish(restStarted_, std::optional<Instant>(now_), &DozelModel::restStartedChanged);
        publish(leaveStarted_, std::optional<Instant>(), &DozelModel::leaveStartedChanged);
        publish(departurePose_, std::optional<CatPose>(), &DozelModel::departurePoseChanged);
        break;
    case SessionPhase::leaving:
        // restStarted_ is kept while the cat leaves; it is cleared on reaching idle, working or
        // paused.
        publish(leaveStarted_, std::optional<Instant>(now_), &DozelModel::leaveStartedChanged);
        publish(departurePose_, std::optional<CatPose>(poseBefore),
                &DozelModel::departurePoseChanged);
        break;
    }

    // Petting and wiggling belong to the phase they began in, so each phase change ends them.
    publish(pettingStarted_, std::optional<Instant>(), &DozelModel::pettingStartedChanged);
    publish(wiggleStarted_, std::optional<Instant>(), &DozelModel::wiggleStartedChanged);

    if (machine_.catVisible()) {
        setPreviewingPhotoEffect(false);
        setAnimalScaleDraft(std::nullopt);
        // The picture may not change while the cat is visible. Cancelling clears the operation id,
        // so the late result is ignored and this message stands.
        if (removingBackground_) {
            cancelBackgroundRemoval();
            setAnimalError(L10n::text("休息已开始，抠图已取消。停止休息后可重新处理。"));
        }
    }

    if (phase != SessionPhase::resting) {
        petting_.reset();
        stopSound();
        publish(purrUntil_, std::optional<Instant>(), &DozelModel::purrUntilChanged);
    }

    // Made before the overlay presents, so the entry does not start by waiting for it.
    if (phase == SessionPhase::resting)
        holdAnimal();

    // Last, so receivers find the start times, pose and flags already settled for the new phase.
    emit phaseDidChange(phase);
}

void DozelModel::stopSound() {
    if (sound_)
        sound_->stop();
}

// --- Ticking -----------------------------------------------------------------------------------

void DozelModel::beginTicking() {
    // A second call keeps the running timer, so ticks are never doubled.
    if (ticker_)
        return;
    ticker_ = new QTimer(this);
    ticker_->setTimerType(Qt::PreciseTimer);
    ticker_->setInterval(tickMilliseconds);
    // Queued, so a tick runs after the work already waiting on the GUI thread and never in the
    // middle of another operation; the timer dies with the model, so no tick finds it gone.
    connect(ticker_, &QTimer::timeout, this, &DozelModel::tick, Qt::QueuedConnection);
    ticker_->start();
}

// Deleting the timer stops it, and the null pointer lets beginTicking make a new one.
void DozelModel::endTicking() {
    delete ticker_;
    ticker_ = nullptr;
    stopSound();
    cancelBackgroundRemoval();
    // With the operation gone, finishPackImport returns early for a load still running, so the
    // flag has to be lowered here.
    animationImportOperation_.reset();
    publish(importingAnimation_, false, &DozelModel::importingAnimationChanged);
}

bool DozelModel::isTicking() const {
    return ticker_ != nullptr;
}

void DozelModel::tick() {
    const Instant at = clock_->now();
    // The machine gets the instant read above; the one change() offers is ignored.
    change([at](SessionMachine& machine, Instant) { machine.tick(at); });

    // change() has just refreshed now_, so these ends are judged by the published instant. With
    // purrUntil_ at 12, a now_ of 12 already clears it; the wiggle test below is strict and holds
    // on at exact equality.
    if (purrUntil_ && now_ >= *purrUntil_)
        publish(purrUntil_, std::optional<Instant>(), &DozelModel::purrUntilChanged);
    if (pettingStarted_ && now_ - *pettingStarted_ >= petActionDuration())
        publish(pettingStarted_, std::optional<Instant>(), &DozelModel::pettingStartedChanged);
    if (wiggleStarted_ && now_ - *wiggleStarted_ > clickActionDuration())
        publish(wiggleStarted_, std::optional<Instant>(), &DozelModel::wiggleStartedChanged);
    // While nothing is on screen, so loading it is no hitch.
    if (breakIsNear())
        holdAnimal();
}

// --- Cycle operations --------------------------------------------------------------------------

void DozelModel::start() {
    change([](SessionMachine& machine, Instant at) { machine.start(at); });
}

void DozelModel::pause() {
    change([](SessionMachine& machine, Instant at) { machine.pause(at); });
}

void DozelModel::resume() {
    change([](SessionMachine& machine, Instant at) { machine.resume(at); });
}

void DozelModel::dismiss() {
    change([](SessionMachine& machine, Instant at) { machine.dismiss(at); });
}

void DozelModel::callCat() {
    change([](SessionMachine& machine, Instant at) { machine.callCat(at); });
}

void DozelModel::stop() {
    // The phase work in change() is skipped if the machine was idle, hence the repeated clearing
    // below.
    change([](SessionMachine& machine, Instant) { machine.stop(); });
    // Also when the machine was already idle: nothing of a break may linger.
    stopSound();
    publish(purrUntil_, std::optional<Instant>(), &DozelModel::purrUntilChanged);
    publish(wiggleStarted_, std::optional<Instant>(), &DozelModel::wiggleStartedChanged);
    publish(pettingStarted_, std::optional<Instant>(), &DozelModel::pettingStartedChanged);
    publish(restStarted_, std::optional<Instant>(), &DozelModel::restStartedChanged);
    publish(leaveStarted_, std::optional<Instant>(), &DozelModel::leaveStartedChanged);
    publish(departurePose_, std::optional<CatPose>(), &DozelModel::departurePoseChanged);
    // change() does not clear these two, so they are dropped here for every stop.
    setOverlayPresentedAt(std::nullopt);
    setScreenPresentationSnapshot(std::nullopt);
    petting_.reset();
}

// Bypasses change() because only a setting of the machine is altered: now_ is not refreshed and no
// phase work runs. Photos pass the minimum, packs their own leave duration.
void DozelModel::setDepartureDuration(Seconds seconds) {
    SessionMachine updated = machine_;
    updated.setDepartureDuration(seconds);
    publish(machine_, updated, &DozelModel::machineChanged);
}

// --- Texts -------------------------------------------------------------------------------------

QString DozelModel::phaseTitle() const {
    switch (machine_.phase()) {
    case SessionPhase::idle:
        return L10n::text("准备好，慢慢开始");
    case SessionPhase::working:
        return L10n::text("专注时间");
    case SessionPhase::paused:
        return L10n::text("计时已暂停");
    case SessionPhase::resting:
        return L10n::text("现在，休息一下");
    case SessionPhase::leaving:
        return L10n::text("猫咪回去睡了");
    }
    // Reached only by a value outside the enum; with no default case, the compiler can warn when a
    // new phase is not handled.
    return {};
}

QString DozelModel::phaseHint() const {
    switch (machine_.phase()) {
    case SessionPhase::idle:
        return L10n::text("到时间，猫咪会来提醒你休息。");
    case SessionPhase::working:
        return L10n::text("安心做事，猫咪会准时来找你。");
    case SessionPhase::paused:
        return L10n::text("不着急。准备好后，继续就好。");
    case SessionPhase::resting:
        return L10n::text("移开视线，伸个懒腰，也可以摸摸它。");
    case SessionPhase::leaving:
        // The settings as assigned, not the machine's copy.
        return settings_.autoRestart ? L10n::text("下一段专注即将开始。")
                                     : L10n::text("准备好后，再开始下一段专注。");
    }
    return {};
}

QString DozelModel::countdown() const {
    // Idle shows the full configured work time; the other phases show what the machine has left.
    if (machine_.phase() == SessionPhase::idle)
        return TimeDisplay::string(settings_.workSeconds);
    // Measured at the published now_ and not at a fresh clock reading, so the text agrees with
    // progress().
    return TimeDisplay::string(machine_.remaining(now_));
}

// The elapsed share of the current phase, from 0 to 1: a duration of 1500 with 375 remaining gives
// 0.75.
double DozelModel::progress() const {
    const double length = machine_.duration();
    // Written as a negation so that NaN is caught along with zero and negative lengths, before the
    // division.
    if (!(length > 0))
        return 0;
    const double part = 1 - machine_.remaining(now_) / length;
    // More time remaining than the duration would give a negative share; that and NaN become 0.
    if (!(part >= 0))
        return 0;
    return part >= 1 ? 1 : part;
}
