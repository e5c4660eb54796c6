#pragma once

#include "processor/platform/Platform.h"

#include <atomic>

namespace nolSig::rt
{
// A short lock for copying blocks and strings: a burst of immediate attempts, then attempts that give
// up the time slice in between. Never taken on the audio thread.
class SpinLock
{
public:
    SpinLock() noexcept = default;

    void enter() noexcept
    {
        if (tryEnter())
            return;

        for (int i = 0; i < immediateRetries; ++i)
            if (tryEnter())
                return;

        while (! tryEnter())
            nolSig::platform::yieldThread();
    }

    bool tryEnter() noexcept
    {
        int expected = 0;
        return state.compare_exchange_strong (expected, 1, std::memory_order_acquire, std::memory_order_relaxed);
    }

    void exit() noexcept { state.exchange (0, std::memory_order_release); }

    class ScopedLock
    {
    public:
        explicit ScopedLock (SpinLock& lockToHold) noexcept
            : lock (lockToHold)
        {
            lock.enter();
        }
        ~ScopedLock() { lock.exit(); }

    private:
        SpinLock& lock;

        ScopedLock (const ScopedLock&) = delete;
        ScopedLock& operator= (const ScopedLock&) = delete;
    };

private:
    static constexpr int immediateRetries = 20;
    std::atomic<int> state { 0 };

    SpinLock (const SpinLock&) = delete;
    SpinLock& operator= (const SpinLock&) = delete;
};
} // namespace nolSig::rt
