#pragma once

#include <functional>
#include <optional>

class SingleInstance;

// Whether this launch becomes the user's one Dozel. The session bus decides first, since its
// holder can be asked to show its settings window; the per-user lock then catches what the bus
// can't see: a second launch without a session bus, or one beside a Dozel that runs without it.
namespace InstanceClaim {

// Takes both for this process, or gives the exit status of a launch that steps aside: 0 when the
// running Dozel was asked to show its settings window or only runs, 1 when it does not answer.
// A launch that steps aside without showing anything says why in one line on standard error.
std::optional<int> settle(SingleInstance& sessionBus, SingleInstance& userLock,
                          const std::function<void()>& showSettings);

} // namespace InstanceClaim
