// A stored acceptance run record (the "run" member of the acceptance report): read, written
// and read again, then driven through the observation rules.

#include "core/acceptance/AcceptanceRun.h"
#include "fuzz/FuzzSupport.h"

#include <QJsonDocument>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzSupport::initialise(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(FuzzSupport::bytes(data, size), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return 0;
    auto run = AcceptanceRun::fromJson(document.object());
    if (!run)
        return 0;
    // The written form keeps whole seconds; once written it reads back unchanged.
    const auto written = AcceptanceRun::fromJson(run->toJson());
    FuzzSupport::require(written.has_value(), "a written record reads back");
    FuzzSupport::require(AcceptanceRun::fromJson(written->toJson()) == *written,
                         "a written record reads back unchanged");

    const AcceptanceRun before = *run;
    for (const AcceptanceCheck check : allAcceptanceChecks) {
        const AcceptanceStatus status = run->status(check);
        run->observe(check, true, QStringLiteral("fuzz"));
        if (status == AcceptanceStatus::failed)
            FuzzSupport::require(run->status(check) == AcceptanceStatus::failed,
                                 "a failed check stays failed");
    }
    run->interruptTyping();
    (void)run->complete();
    (void)run->canMute();
    if (!before.startedAt())
        FuzzSupport::require(run->results() == before.results(),
                             "nothing is recorded before the run started");
    return 0;
}
