// The stored timer settings as the model takes them in at start-up: read, then clamped by the
// session machine into lengths it can run with.

#include "core/session/SessionMachine.h"
#include "core/session/SessionSettings.h"
#include "fuzz/FuzzSupport.h"

#include <cmath>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzSupport::initialise(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto stored = SessionSettings::fromJson(FuzzSupport::bytes(data, size));
    if (!stored)
        return 0;
    const SessionSettings settings = SessionMachine(*stored).settings();
    for (const double length : {settings.workSeconds, settings.breakSeconds})
        FuzzSupport::require(std::isfinite(length) && length >= SessionMachine::minimumLength &&
                                 length <= SessionMachine::maximumLength,
                             "clamped lengths lie within a second and a day");
    FuzzSupport::require(SessionSettings::fromJson(settings.toJson()) == settings,
                         "clamped settings read back as written");
    FuzzSupport::require(SessionSettings::fromJson(stored->toJson()).has_value(),
                         "settings as read can be written and read again");
    return 0;
}
