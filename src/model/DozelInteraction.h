#pragma once

#include <QMetaType>

#include <variant>

// What happened on the animal: a purr started by petting (with the sound setting of that
// moment), or a click that started the click action.
class DozelInteraction {
public:
    struct Purr {
        bool soundEnabled = false;
        bool operator==(const Purr&) const = default;
    };
    struct Wiggle {
        bool operator==(const Wiggle&) const = default;
    };

    static DozelInteraction purr(bool soundEnabled) { return DozelInteraction(Purr{soundEnabled}); }
    static DozelInteraction wiggle() { return DozelInteraction(Wiggle{}); }

    DozelInteraction() = default;

    bool isPurr() const { return std::holds_alternative<Purr>(value); }
    bool isWiggle() const { return std::holds_alternative<Wiggle>(value); }
    // Whether sound was on, for a purr; false for a wiggle.
    bool soundEnabled() const { return isPurr() && std::get<Purr>(value).soundEnabled; }

    bool operator==(const DozelInteraction&) const = default;

private:
    explicit DozelInteraction(std::variant<Purr, Wiggle> v)
        : value(v) {}

    std::variant<Purr, Wiggle> value = Wiggle{};
};

Q_DECLARE_METATYPE(DozelInteraction)
