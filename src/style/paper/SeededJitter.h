#pragma once

#include <cstdint>

// The deterministic noise of the paper kit: the 64-bit linear congruential generator with
// Knuth's MMIX multiplier and increment. Every torn edge and drawn rule starts a fresh one from
// its seed, so the same seed gives the same paper on every redraw.
class SeededJitter {
public:
    explicit SeededJitter(std::uint64_t seed)
        : state_(seed) {}

    // The next value in [−0.5, 0.5], in steps of 1/2000.
    double next() {
        // Unsigned arithmetic wraps modulo 2^64, which is the generator's modulus.
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return double((state_ >> 33) % 2001) / 2000.0 - 0.5;
    }

private:
    std::uint64_t state_;
};
