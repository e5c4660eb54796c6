/*
 * Turns per-block peaks into meter levels and bar positions. The audio thread gets one fall
 * coefficient per block and feeds each block's peak through updateMeterPeak, which stores both
 * atomics. The timer scales idle peaks down by idleDecayFactor, and the display maps dB onto a bar
 * split at -24 dB.
 */
#include "processor/dsp/MeterBallistics.h"

#include <cmath>

namespace nolSig::dsp
{
float MeterBallistics::blockDecayCoefficient (double sampleRate, int numSamples) noexcept
{
    if (sampleRate == cachedRate && numSamples == cachedLength)
        return cachedCoefficient;

    const double seconds = sampleRate > 1.0 ? (double) numSamples / sampleRate : 0.0;
    // For example, 480 samples at 48 kHz is 0.01 s, giving exp (-0.1), about 0.905; an unusable
    // rate or length gives 1, so the meter holds.
    cachedCoefficient = (sampleRate > 1.0 && numSamples > 0 && seconds > 0.0) ? (float) std::exp (-seconds / 0.1) : 1.0f;
    cachedRate = sampleRate;
    cachedLength = numSamples;
    return cachedCoefficient;
}

void MeterBallistics::updateMeterPeak (std::atomic<float>& peak, std::atomic<float>& position, float p, float c,
                                       float dbOffset) noexcept
{
    // A peak that is not finite or is negative counts as silence, so it never sticks on the meter.
    if (! std::isfinite (p) || p < 0.0f)
        p = 0.0f;

    const float previous = peak.load (std::memory_order_relaxed);

    if (p < previous)
        p = (1.0f - c) * p + c * previous;

    peak.store (p, std::memory_order_relaxed);
    // The 1e-7 floor keeps the log finite, about -140 dB.
    position.store (meterPositionFromDb (20.0f * std::log10 (std::fmax (1.0e-7f, p)) + dbOffset),
                    std::memory_order_relaxed);
}

float MeterBallistics::meterPositionFromDb (float dB) noexcept
{
    if (dB <= -80.0f)
        return 0.0f;

    const float b = juce::jlimit (-80.0f, 0.0f, dB);
    float s = juce::jlimit (0.0f, 1.0f, (b + 30.0f) / 12.0f);
    // Smoothstep over -30..-18 dB; at -24 dB both halves and the blend give 0.5.
    s = s * s * (3.0f - 2.0f * s);
    const float low = (b + 80.0f) / 56.0f * 0.5f;
    const float high = (b + 24.0f) / 24.0f * 0.5f + 0.5f;
    float e = low + (high - low) * s;

    if (! std::isfinite (e) || e < 0.0f)
        e = 0.0f;
    else if (e > 1.0f)
        e = 1.0f;

    // Snaps tiny positions to an empty bar.
    return e < 5.0e-4f ? 0.0f : e;
}

float MeterBallistics::positionFromPeak (float peak) noexcept
{
    return meterPositionFromDb (20.0f * std::log10 (std::fmax (1.0e-7f, peak)));
}

float MeterBallistics::idleDecayFactor (double dt) noexcept
{
    return (float) std::exp (-juce::jlimit (0.0, 0.15, dt) / 0.15);
}
} // namespace nolSig::dsp
