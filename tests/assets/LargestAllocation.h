#pragma once

#include <atomic>
#include <cstddef>
#include <gtest/gtest.h>

// The largest single allocation made while a probe lives, from the sanitizer runtime's allocation
// hook. Catches inputs that make a library reserve memory for sizes the bytes only claim, which a
// decode's result alone would not show.
// The hook is declared weak: a build without sanitizers (as a distribution builds the tests) has
// no such runtime, and the probe then measures nothing and says so (measured() is false).
// Both hooks must be given: the runtime refuses a missing one.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*))
    __attribute__((weak));

class LargestAllocation {
public:
    LargestAllocation() {
        static const bool installed = [] {
            return __sanitizer_install_malloc_and_free_hooks != nullptr &&
                   __sanitizer_install_malloc_and_free_hooks(&onAllocation, &onFree) != 0;
        }();
        measured_ = installed;
        largest().store(0);
        recording().store(true);
    }
    ~LargestAllocation() { recording().store(false); }
    LargestAllocation(const LargestAllocation&) = delete;
    LargestAllocation& operator=(const LargestAllocation&) = delete;

    // Whether there is an allocator hook to measure with.
    bool measured() const { return measured_; }
    size_t bytes() const { return largest().load(); }

private:
    bool measured_ = false;

    static std::atomic<size_t>& largest() {
        static std::atomic<size_t> value{0};
        return value;
    }
    static std::atomic<bool>& recording() {
        static std::atomic<bool> value{false};
        return value;
    }
    static void onFree(const volatile void*) {}
    static void onAllocation(const volatile void*, size_t size) {
        if (!recording().load(std::memory_order_relaxed))
            return;
        size_t seen = largest().load(std::memory_order_relaxed);
        while (size > seen && !largest().compare_exchange_weak(seen, size)) {
        }
    }
};
