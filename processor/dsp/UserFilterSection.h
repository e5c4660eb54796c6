#pragma once

#include "processor/dsp/TptFilter.h"
#include "processor/dsp/UserFilterGlide.h"

namespace nolSig::dsp
{
// The user high-pass and low-pass at one position (before or after the pedal), faded in by the placement
// weight. Still, they run on the setting's coefficients; while they move (see UserFilterGlide), on one row of
// coefficients and wet shares per sample, which both positions share.
class UserFilterSection
{
public:
    UserFilterSection() = default;

    void reset() noexcept
    {
        hpf.reset();
        lpf.reset();
    }

    // A filter's state gone non-finite would poison the output even through a zero weight, so such state is
    // cleared at the end of every block.
    void resetNonFiniteState() noexcept
    {
        hpf.resetIfNonFinite();
        lpf.resetIfNonFinite();
    }

    // Runs the block through the filters: on `rows` while they move (nullptr when still). The section weight is
    // a callable of the sample index; a weight of 1e-6 or less leaves the sample and the state alone.
    template <int NumChannels, typename Weight>
    void process (float* const* data, int numSamples, const UserFilterGlide& glide, const UserFilterRows* rows, Weight weight) noexcept
    {
        float h1[2] = { hpf.s1[0], hpf.s1[1] }, h2[2] = { hpf.s2[0], hpf.s2[1] };
        float l1[2] = { lpf.s1[0], lpf.s1[1] }, l2[2] = { lpf.s2[0], lpf.s2[1] };

        if (rows == nullptr)
        {
            const auto& setting = glide.getTarget();
            const auto kh = glide.getHpfCoefficients(), kl = glide.getLpfCoefficients();

            for (int i = 0; i < numSamples; ++i)
            {
                const float w = weight (i);

                if (! (w > 1.0e-6f))
                    continue;

                for (int c = 0; c < NumChannels; ++c)
                {
                    const float s = data[c][i];
                    const float h = TptFilter::tick<true> (h1[c], h2[c], s, kh);
                    const float s1 = setting.hpfOn ? s + (h - s) : s;
                    const float l = TptFilter::tick<false> (l1[c], l2[c], s1, kl);
                    const float y = setting.lpfOn ? s1 + (l - s1) : s1;
                    data[c][i] = s + (y - s) * w;
                }
            }
        }
        else
        {
            const float r2 = glide.getHpfCoefficients().r2;

            for (int i = 0; i < numSamples; ++i)
            {
                const float w = weight (i);

                if (! (w > 1.0e-6f))
                    continue;

                const TptFilter::Coefficients kh { rows->hpfG[i], r2, rows->hpfH[i] }, kl { rows->lpfG[i], r2, rows->lpfH[i] };
                const float hpfShare = rows->hpfShare[i], lpfShare = rows->lpfShare[i];

                for (int c = 0; c < NumChannels; ++c)
                {
                    const float s = data[c][i];
                    const float h = TptFilter::tick<true> (h1[c], h2[c], s, kh);
                    const float s1 = s + (h - s) * hpfShare;
                    const float l = TptFilter::tick<false> (l1[c], l2[c], s1, kl);
                    const float y = s1 + (l - s1) * lpfShare;
                    data[c][i] = s + (y - s) * w;
                }
            }
        }

        for (int c = 0; c < NumChannels; ++c)
        {
            hpf.s1[c] = h1[c];
            hpf.s2[c] = h2[c];
            lpf.s1[c] = l1[c];
            lpf.s2[c] = l2[c];
        }
    }

private:
    TptFilter hpf, lpf;

    JUCE_LEAK_DETECTOR (UserFilterSection)
};
} // namespace nolSig::dsp
