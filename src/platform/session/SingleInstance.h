#pragma once

#include <functional>

// One menu-bar application per user session: the first launch takes the session's name for it
// and answers requests to show its settings window; a later launch asks it to and steps aside,
// or, where the holder can't be asked, only learns that it runs.
class SingleInstance {
public:
    enum class Claim {
        first,     // this process holds the name and answers requests
        forwarded, // another process holds it and has been asked to show its settings window
        refused,   // another process holds it but did not answer
        held,      // another process holds it and can't be asked to show anything
        alone,     // nothing to hold (no session bus, no lock file): this process runs without
    };

    virtual ~SingleInstance() = default;

    // Takes the name or asks its holder; while this process holds the name, every request calls
    // `showSettings` on the GUI thread.
    virtual Claim claim(std::function<void()> showSettings) = 0;
};
