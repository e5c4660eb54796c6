#pragma once

#include <atomic>
#include <cstdint>

namespace nolSig::rt
{
// A moment on the wrapping 32-bit millisecond counter until which parameter changes are not tracked
// incrementally. Whether a deadline is set is a flag of its own (no time value means "none"), kept in
// the same atomic word as the time so both change together. All comparisons use wrap-safe differences,
// and a deadline counts only within `maxWindowMs` ahead, so a stale one can never block tracking for long.
class DirtyTrackingDeadline
{
public:
    static constexpr std::uint32_t maxWindowMs = 200;

    // Moves the deadline forward to `deadline`, never backwards.
    void extendTo (std::uint32_t deadline) noexcept
    {
        auto current = word.load();

        for (;;)
        {
            if (isSet (current) && ! isEarlier (timeOf (current), deadline))
                return;

            if (word.compare_exchange_weak (current, setFlag | deadline))
                return;
        }
    }

    void clear() noexcept { word.store (0); }

    bool isPending (std::uint32_t now) const noexcept
    {
        const auto current = word.load();
        const auto remaining = (std::uint32_t) (timeOf (current) - now);
        return isSet (current) && remaining > 0 && remaining <= maxWindowMs;
    }

    bool isSet() const noexcept { return isSet (word.load()); }
    std::uint32_t getTime() const noexcept { return timeOf (word.load()); }

private:
    static constexpr std::uint64_t setFlag = std::uint64_t (1) << 32;

    static bool isSet (std::uint64_t w) noexcept { return (w & setFlag) != 0; }
    static std::uint32_t timeOf (std::uint64_t w) noexcept { return (std::uint32_t) w; }

    // a comes before b on the wrapping counter (the two lie within half its range of each other).
    static bool isEarlier (std::uint32_t a, std::uint32_t b) noexcept
    {
        const auto ahead = (std::uint32_t) (b - a);
        return ahead != 0 && ahead < 0x80000000u;
    }

    std::atomic<std::uint64_t> word { 0 };
};
} // namespace nolSig::rt
