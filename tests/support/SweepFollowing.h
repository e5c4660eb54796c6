#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace vornaTest
{
// How closely a sound swept by automation follows it, against the steady sound of the automation's value.
struct SweepFollowing
{
    float gap = 0.0f;       // dB, the largest gap from the steady sound of the automation's value
    float laggedGap = 0.0f; // the same, from the nearest of the values the automation passed in the last 25 ms
    float settleMs = 0.0f;  // after the last point, until the envelope stays within 1 dB of the last value's
};

// `heard` and each of `steady` are 5 ms envelopes in dB, ending at each sample; `steady` holds values evenly
// spaced from the automation's first value to its last, each held over the whole time with the same input. At
// each sample the expected level is interpolated in dB between the two steady values nearest the automation's
// (`positionAt`: 0 at the first value, 1 at the last). Levels more than 40 dB below the loudest count as that: a
// gap down there is not heard. `start` is the first point's sample, `lastPoint` the first at the last value.
inline SweepFollowing followingOf (const std::vector<float>& heard, const std::vector<const std::vector<float>*>& steady, int start,
                                   int lastPoint, double rate, const std::function<float (int)>& positionAt)
{
    const int steps = (int) steady.size() - 1;
    float loudest = -200.0f;
    for (const auto* s : steady)
        loudest = std::max (loudest, *std::max_element (s->begin() + start, s->end()));

    const float floor = loudest - 40.0f;
    auto level = [floor] (float db) { return std::max (db, floor); };
    auto positionOf = [&] (int i) { return juce::jlimit (0.0f, (float) steps, positionAt (i) * (float) steps); };
    auto expectedAt = [&] (int i, float position) {
        const int k = std::min (steps - 1, (int) position);
        const float t = position - (float) k, below = (*steady[(size_t) k])[(size_t) i], above = (*steady[(size_t) k + 1])[(size_t) i];
        return level (below + (above - below) * t);
    };

    SweepFollowing f;
    const int window = (int) (rate * 0.005), lag = (int) (rate * 0.025);
    int lastOff = lastPoint;

    for (int i = start + window; i < (int) heard.size(); ++i)
    {
        const float now = positionOf (i), before = positionOf (std::max (start, i - lag));
        const float heardDb = level (heard[(size_t) i]), gap = std::abs (heardDb - expectedAt (i, now));
        float lower = std::min (expectedAt (i, now), expectedAt (i, before)), upper = std::max (expectedAt (i, now), expectedAt (i, before));

        for (int k = (int) std::ceil (std::min (now, before)); k <= (int) std::floor (std::max (now, before)); ++k)
        {
            lower = std::min (lower, expectedAt (i, (float) k));
            upper = std::max (upper, expectedAt (i, (float) k));
        }

        if (i <= lastPoint + window)
        {
            f.gap = std::max (f.gap, gap);
            f.laggedGap = std::max (f.laggedGap, heardDb < lower ? lower - heardDb : (heardDb > upper ? heardDb - upper : 0.0f));
        }

        if (gap > 1.0f)
            lastOff = std::max (lastOff, i);
    }

    f.settleMs = (float) ((lastOff - lastPoint) / rate * 1000.0);
    return f;
}
} // namespace vornaTest
