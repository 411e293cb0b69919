/*
 * Tries two claims in turn and turns the first one another Dozel answers or holds into an exit
 * status, or gives no value when both let this launch go on.
 */
#include "shell/tray/InstanceClaim.h"

#include "cli/StandardErrorHold.h"
#include "localization/L10n.h"
#include "platform/session/SingleInstance.h"

namespace InstanceClaim {
namespace {

void say(const char* key) {
    StandardErrorHold::write((L10n::text(key) + u'\n').toUtf8());
}

} // namespace

std::optional<int> settle(SingleInstance& sessionBus, SingleInstance& userLock,
                          const std::function<void()>& showSettings) {
    for (SingleInstance* instance : {&sessionBus, &userLock}) {
        switch (instance->claim(showSettings)) {
        case SingleInstance::Claim::forwarded:
            return 0;
        case SingleInstance::Claim::refused:
            say("另一个 Dozel 正在运行，但没有响应。");
            return 1;
        case SingleInstance::Claim::held:
            say("Dozel 已在运行。");
            return 0;
        // The break leaves only the switch: after the bus the loop goes on to the lock, and after
        // the lock it ends in nullopt.
        case SingleInstance::Claim::first:
        case SingleInstance::Claim::alone:
            break;
        }
    }
    return std::nullopt;
}

} // namespace InstanceClaim
