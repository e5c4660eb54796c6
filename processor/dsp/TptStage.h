#pragma once

#include "processor/dsp/CoefficientSegment.h"
#include "processor/dsp/TptFilter.h"

#include <cmath>

namespace nolSig::dsp
{
// A second-order low-pass or high-pass of the pedal's voicing whose corner moves while it plays, for up to two
// channels. In the topology-preserving form the state stays meaningful across a coefficient change, so a corner
// moving in small steps never rings above the signal; a direct-form biquad keeps a state built for the old
// coefficients, and a low-pass stepped down from 9 kHz to 300 Hz rings at several times the signal's level.
// Held still it is the bilinear transform with the prewarped corner, the response of the framework's
// makeLowPass and makeHighPass designs.
template <bool HighPass>
class TptStage
{
public:
    TptStage() = default;

    void reset() noexcept { filter.reset(); }

    // A state that has gone non-finite, or so large that only an overflowing input can have made it, is cleared;
    // true when that happened. Where a biquad's state overflows to infinity on such input and is cleared, this
    // form's stays finite, and it would take the high-pass some 150 ms at full scale to ring down from it.
    bool resetIfOverflowed() noexcept
    {
        constexpr float largestState = 1.0e30f;
        auto usable = [] (float v) { return std::abs (v) <= largestState; }; // false for NaN

        if (usable (filter.s1[0]) && usable (filter.s1[1]) && usable (filter.s2[0]) && usable (filter.s2[1]))
            return false;

        reset();
        return true;
    }

    // Runs the block segment by segment with this stage's coefficients of each segment.
    template <int NumChannels>
    void process (float* const* data, int numSamples, const CoefficientSegment* segments, int numSegments,
                  TptFilter::Coefficients CoefficientSegment::*coefficients) noexcept
    {
        float z1[2] = { filter.s1[0], filter.s1[1] };
        float z2[2] = { filter.s2[0], filter.s2[1] };

        for (int segment = 0; segment < numSegments; ++segment)
        {
            const auto k = segments[segment].*coefficients;
            const int end = segment + 1 < numSegments ? segments[segment + 1].start : numSamples;

            // The state-variable filter's steps rearranged so that each state takes one short sum per sample
            // (u and w are how much z1 and z2 change), which halves the recursion's latency; the states and
            // their meaning are those of TptFilter::tick.
            const float hz1 = k.h * (k.g + k.r2);
            const float p = 2.0f * k.g * k.h, q = 2.0f * k.g * hz1;
            const float s = k.g * p, t = 2.0f * k.g * (1.0f - k.g * hz1);

            for (int i = segments[segment].start; i < end; ++i)
            {
                for (int c = 0; c < NumChannels; ++c)
                {
                    const float d = data[c][i] - z2[c];
                    const float u = p * d - q * z1[c];
                    const float w = s * d + t * z1[c];
                    data[c][i] = HighPass ? k.h * d - hz1 * z1[c] : z2[c] + 0.5f * w;
                    z1[c] += u;
                    z2[c] += w;
                }
            }
        }

        for (int c = 0; c < NumChannels; ++c)
        {
            filter.s1[c] = z1[c];
            filter.s2[c] = z2[c];
        }
    }

private:
    TptFilter filter;

    JUCE_LEAK_DETECTOR (TptStage)
};
} // namespace nolSig::dsp
