#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// The millisecond counter the widgets animate by. Widgets read the framework's counter unless they are
// handed another source, which lets tests step animations without sleeping. Times wrap at 2^32 ms
// (about 49.7 days): durations are always unsigned 32-bit differences, never comparisons of two times.
class MillisecondClock
{
public:
    using Source = std::function<juce::uint32()>;

    juce::uint32 now() const { return source != nullptr ? source() : juce::Time::getMillisecondCounter(); }

    // An empty source goes back to the framework's counter.
    void setSource (Source newSource) { source = std::move (newSource); }

    static juce::uint32 elapsed (juce::uint32 now, juce::uint32 since) noexcept { return now - since; }

    // Elapsed time as a fraction of a duration, clamped to 0..1.
    static float progress (juce::uint32 now, juce::uint32 since, int durationMs) noexcept
    {
        if (durationMs <= 0)
            return 1.0f;

        return juce::jlimit (0.0f, 1.0f, (float) elapsed (now, since) / (float) durationMs);
    }

    static float smoothstep (float t) noexcept { return (3.0f - 2.0f * t) * t * t; }

private:
    Source source;
};
