#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cmath>

namespace nolSig::dsp
{
// Second-order filter for up to two channels in transposed direct form II, the same arithmetic as
// juce::dsp::IIR::Filter<float>. Coefficients are taken from juce::dsp::IIR::ArrayCoefficients<float>
// designs (b0, b1, b2, a0, a1, a2) and normalised by a0; changing them never allocates.
class BiquadStage
{
public:
    BiquadStage() = default;

    void setCoefficients (const std::array<float, 6>& raw) noexcept
    {
        const float a0Inv = raw[3] != 0.0f ? 1.0f / raw[3] : 0.0f;
        b0 = raw[0] * a0Inv;
        b1 = raw[1] * a0Inv;
        b2 = raw[2] * a0Inv;
        a1 = raw[4] * a0Inv;
        a2 = raw[5] * a0Inv;
    }

    std::array<float, 5> getCoefficients() const noexcept { return { b0, b1, b2, a1, a2 }; }

    void reset() noexcept
    {
        s1[0] = s1[1] = s2[0] = s2[1] = 0.0f;
    }

    // A state that has gone non-finite (an overflowing input) is cleared, so the filter does not stay silent or
    // NaN for good; true when that happened.
    bool resetIfNonFinite() noexcept
    {
        if (std::isfinite (s1[0] + s1[1] + s2[0] + s2[1]))
            return false;

        reset();
        return true;
    }

    float processSample (int channel, float x) noexcept
    {
        const float y = b0 * x + s1[channel];
        s1[channel] = b1 * x - a1 * y + s2[channel];
        s2[channel] = b2 * x - a2 * y;
        return y;
    }

    // Filters the first NumChannels channels in place; both channels run in one loop so their recursions overlap.
    template <int NumChannels>
    void process (float* const* data, int numSamples) noexcept
    {
        processBlended<NumChannels> (
            data, numSamples, [] (int) { return 1.0f; }, false);
    }

    // s := s + (filter (s) - s) * weight[i], the weight clamped to 0..1.
    template <int NumChannels, typename Weight>
    void processBlended (float* const* data, int numSamples, Weight weight, bool blend = true) noexcept
    {
        float z1[2] = { s1[0], s1[1] };
        float z2[2] = { s2[0], s2[1] };
        const float c0 = b0, c1 = b1, c2 = b2, d1 = a1, d2 = a2;

        for (int i = 0; i < numSamples; ++i)
        {
            float w = 1.0f;

            if (blend)
            {
                w = weight (i);
                w = w < 0.0f ? 0.0f : (w > 1.0f ? 1.0f : w);
            }

            for (int c = 0; c < NumChannels; ++c)
            {
                const float x = data[c][i];
                const float y = c0 * x + z1[c];
                z1[c] = c1 * x - d1 * y + z2[c];
                z2[c] = c2 * x - d2 * y;
                data[c][i] = blend ? x + (y - x) * w : y;
            }
        }

        for (int c = 0; c < NumChannels; ++c)
        {
            s1[c] = z1[c];
            s2[c] = z2[c];
        }
    }

private:
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float s1[2] {}, s2[2] {};

    JUCE_LEAK_DETECTOR (BiquadStage)
};
} // namespace nolSig::dsp
