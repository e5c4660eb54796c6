#pragma once

#include "processor/dsp/CoefficientSegment.h"
#include "processor/dsp/TptFilter.h"

namespace nolSig::dsp
{
// The user high-pass and low-pass at one position (before or after the pedal), each faded in by its on
// weight, and the whole section faded in by its placement weight.
class UserFilterSection
{
public:
    UserFilterSection() = default;

    void reset() noexcept
    {
        hpf.reset();
        lpf.reset();
    }

    // An inactive filter keeps running; if its state went non-finite it would poison the output through a
    // zero weight, so such state is cleared at the end of every block.
    void resetNonFiniteState() noexcept
    {
        hpf.resetIfNonFinite();
        lpf.resetIfNonFinite();
    }

    // Runs the block segment by segment; the weights are callables of the sample index in the block (hpfOn,
    // lpfOn and the section weight). A section weight of 1e-6 or less leaves the sample and the state alone.
    template <int NumChannels, typename HpOn, typename LpOn, typename Weight>
    void process (float* const* data, int numSamples, const CoefficientSegment* segments, int numSegments,
                  HpOn hpOn, LpOn lpOn, Weight weight) noexcept
    {
        float h1[2] = { hpf.s1[0], hpf.s1[1] }, h2[2] = { hpf.s2[0], hpf.s2[1] };
        float l1[2] = { lpf.s1[0], lpf.s1[1] }, l2[2] = { lpf.s2[0], lpf.s2[1] };

        for (int segment = 0; segment < numSegments; ++segment)
        {
            const auto hk = segments[segment].hpf;
            const auto lk = segments[segment].lpf;
            const int end = segment + 1 < numSegments ? segments[segment + 1].start : numSamples;

            for (int i = segments[segment].start; i < end; ++i)
            {
                const float w = weight (i);

                if (! (w > 1.0e-6f))
                    continue;

                const float onH = hpOn (i);
                const float onL = lpOn (i);

                for (int c = 0; c < NumChannels; ++c)
                {
                    const float s = data[c][i];
                    const float h = TptFilter::tick<true> (h1[c], h2[c], s, hk);
                    const float s1 = onH != 0.0f ? s + (h - s) * onH : s;
                    const float l = TptFilter::tick<false> (l1[c], l2[c], s1, lk);
                    const float s2 = onL != 0.0f ? s1 + (l - s1) * onL : s1;
                    data[c][i] = s + (s2 - s) * w;
                }
            }
        }

        for (int c = 0; c < 2; ++c)
        {
            hpf.s1[c] = h1[c];
            hpf.s2[c] = h2[c];
            lpf.s1[c] = l1[c];
            lpf.s2[c] = l2[c];
        }
    }

private:
    TptFilter hpf;
    TptFilter lpf;

    JUCE_LEAK_DETECTOR (UserFilterSection)
};
} // namespace nolSig::dsp
