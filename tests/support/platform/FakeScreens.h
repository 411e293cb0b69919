#pragma once

#include "platform/DozelScreen.h"

#include <algorithm>
#include <memory>

// Displays and a pointer that a test or a tool sets by hand: several displays on a machine
// with one, a display unplugged in the middle of a break, no display at all.
class FakeScreens {
public:
    FakeScreens() = default;
    explicit FakeScreens(std::vector<DozelScreen> screens) { state->screens = std::move(screens); }

    // A display of that frame whose visible frame is the same.
    static DozelScreen display(const QRectF& frame, std::optional<QString> number) {
        return DozelScreen{frame, frame, std::move(number)};
    }

    void set(std::vector<DozelScreen> screens) { state->screens = std::move(screens); }
    void add(DozelScreen screen) { state->screens.push_back(std::move(screen)); }
    // Removes every display of that number.
    void unplug(const std::optional<QString>& number) {
        std::erase_if(state->screens, [&](const DozelScreen& s) { return s.number == number; });
    }
    void clear() { state->screens.clear(); }
    void movePointer(QPointF point) { state->pointer = point; }

    const std::vector<DozelScreen>& screens() const { return state->screens; }
    int providerCalls() const { return state->calls; }

    // Providers that share this object's state, so later changes show in them.
    ScreenProvider provider() const {
        return [state = state] {
            ++state->calls;
            return state->screens;
        };
    }
    PointerLocation pointer() const {
        return [state = state] { return state->pointer; };
    }

private:
    struct State {
        std::vector<DozelScreen> screens;
        QPointF pointer;
        int calls = 0;
    };
    std::shared_ptr<State> state = std::make_shared<State>();
};
