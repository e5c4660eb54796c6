#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

namespace nolSig::dsp
{
// Topology-preserving state-variable filter (high-pass or low-pass output) for up to two channels, with the
// arithmetic of juce::dsp::StateVariableTPTFilter<float>; the coefficients live outside the filter so that
// the pre and post filters share them and a ramping cutoff can hand one set per sample.
class TptFilter
{
public:
    struct Coefficients
    {
        float g = 0.0f;
        float r2 = 0.0f;
        float h = 0.0f;
    };

    // tan (pi * cutoff / rate) in double precision, as the framework's filter does.
    static Coefficients design (double sampleRate, float cutoffHz, float resonance) noexcept
    {
        Coefficients c;
        c.g = static_cast<float> (std::tan (juce::MathConstants<double>::pi * cutoffHz / sampleRate));
        c.r2 = static_cast<float> (1.0 / resonance);
        c.h = static_cast<float> (1.0 / (1.0 + c.r2 * c.g + c.g * c.g));
        return c;
    }

    TptFilter() = default;

    void reset() noexcept { s1[0] = s1[1] = s2[0] = s2[1] = 0.0f; }

    // A state that has gone non-finite is cleared; true when that happened.
    bool resetIfNonFinite() noexcept
    {
        if (std::isfinite (s1[0] + s1[1] + s2[0] + s2[1]))
            return false;

        reset();
        return true;
    }

    // One sample through a state held by the caller (the section keeps both filters' state in locals).
    template <bool HighPass>
    static float tick (float& z1, float& z2, float x, const Coefficients& k) noexcept
    {
        const float yHP = k.h * (x - z1 * (k.g + k.r2) - z2);
        const float yBP = yHP * k.g + z1;
        z1 = yHP * k.g + yBP;
        const float yLP = yBP * k.g + z2;
        z2 = yBP * k.g + yLP;
        return HighPass ? yHP : yLP;
    }

    template <bool HighPass>
    float processSample (int channel, float x, const Coefficients& k) noexcept
    {
        return tick<HighPass> (s1[channel], s2[channel], x, k);
    }

    float s1[2] {}, s2[2] {};

private:
    JUCE_LEAK_DETECTOR (TptFilter)
};
} // namespace nolSig::dsp
