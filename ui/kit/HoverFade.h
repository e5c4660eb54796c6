#pragma once

#include "MillisecondClock.h"

// A hover amount (0..1) that fades from where it stands to a target over a fixed time, stepped by the
// caller with the current time.
struct HoverFade
{
    enum class Curve
    {
        linear,
        smoothstep
    };

    float amount = 0.0f, from = 0.0f, to = 0.0f;
    juce::uint32 startMs = 0;
    bool animating = false;

    void start (float target, juce::uint32 nowMs)
    {
        from = amount;
        to = juce::jlimit (0.0f, 1.0f, target);
        startMs = nowMs;
        animating = true;
    }

    // One step; false when no fade was running.
    bool step (juce::uint32 nowMs, int durationMs, Curve curve)
    {
        if (! animating)
            return false;

        const auto t = MillisecondClock::progress (nowMs, startMs, durationMs);
        amount = from + (to - from) * (curve == Curve::smoothstep ? MillisecondClock::smoothstep (t) : t);

        if (t >= 1.0f)
        {
            amount = to;
            animating = false;
        }

        return true;
    }

    void reset()
    {
        amount = from = to = 0.0f;
        animating = false;
    }
};
