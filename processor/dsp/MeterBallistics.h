#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

namespace nolSig::dsp
{
// Peak ballistics of the input and output meters and their display mapping. The audio thread feeds one peak
// per block; the processor's timer lets idle meters fall.
class MeterBallistics
{
public:
    MeterBallistics() = default;

    // Fall factor for one block: a time constant of 0.1 s of audio whatever the block length. Cached on
    // (rate, length); audio thread only.
    float blockDecayCoefficient (double sampleRate, int numSamples) noexcept;

    // Instant rise, one-pole fall with coefficient c; then the display position.
    static void updateMeterPeak (std::atomic<float>& peak, std::atomic<float>& position, float blockPeak, float c,
                                 float dbOffset) noexcept;

    // Lower half of the bar -80..-24 dB, upper half -24..0 dB, blended over -30..-18 dB.
    static float meterPositionFromDb (float dB) noexcept;

    static float positionFromPeak (float peak) noexcept;

    // Factor for an idle fall of dt seconds (time constant 0.15 s; dt clamped to 0..0.15).
    static float idleDecayFactor (double dt) noexcept;

private:
    double cachedRate = -1.0;
    int cachedLength = -1;
    float cachedCoefficient = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeterBallistics)
};
} // namespace nolSig::dsp
