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

            for (int i = segments[segment].start; i < end; ++i)
                for (int c = 0; c < NumChannels; ++c)
                    data[c][i] = TptFilter::tick<HighPass> (z1[c], z2[c], data[c][i], k);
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
