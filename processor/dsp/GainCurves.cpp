/*
 * Turns the pedal's knob values into linear gains for drive, its compensation, bite and level, and
 * holds the limiter's threshold, ceiling and release coefficient; the chain caches these results
 * and ramps towards them.
 */
#include "processor/dsp/GainCurves.h"

#include <algorithm>
#include <cmath>

namespace nolSig::dsp
{
namespace
{
float clampTo (float v, float lo, float hi) noexcept { return std::min (hi, std::max (lo, v)); }
} // namespace

// Both lie just below unity, with the ceiling above the threshold, so the hard clamp sits past
// where the gain starts acting.
const float limiterThreshold = std::pow (10.0f, -0.0005f);
const float limiterCeiling = std::pow (10.0f, -0.00015f);

float decibelsToGain (float dB) noexcept
{
    return dB > -100.0f ? std::pow (10.0f, dB * 0.05f) : 0.0f;
}

float driveBaseGain (float d) noexcept
{
    // Piecewise linear and continuous at 5: 0 gives 2.5, 5 gives 6.5, 10 gives 18.
    return d <= 5.0f ? d * 4.0f / 5.0f + 2.5f : (d - 5.0f) * 11.5f / 5.0f + 6.5f;
}

float driveGainFromKnob (float drive, float scale) noexcept
{
    const float c = clampTo (drive, 0.0f, 10.0f);
    const float t = c / 10.0f;
    const float s = clampTo (scale, 0.25f, 20.0f);
    // The scale weighs in with the knob squared: at drive 0 and scale 7.5 the factor is 1.2 (gain
    // 3.0), at drive 10 it is exactly the scale (18 * 7.5 = 135).
    return driveBaseGain (c) * ((0.96923077f * t * t + 0.030769238f) * (s - 1.0f) + 1.0f);
}

float driveCompensationGain (float drive) noexcept
{
    // Drive in dB down, so drive 10 gives about 0.316.
    return std::pow (10.0f, -clampTo (drive, 0.0f, 10.0f) / 20.0f);
}

float biteAmountFromKnob (float bite) noexcept { return clampTo (bite / 10.0f, 0.0f, 1.0f); }
float biteDriveFromAmount (float a, float scale) noexcept { return a * 0.35f * scale + 1.0f; }
float biteNormFromDrive (float b) noexcept { return 1.0f / std::sqrt (std::max (b, 1.0f)); }
float biteMixFromAmount (float a, float scale) noexcept { return clampTo (a * 0.2f * scale, 0.0f, 1.0f); }

float limiterReleaseCoefficient (int mode, float sampleRate) noexcept
{
    const float t = mode == 2 ? 0.01f : 0.15f;
    // The rate is held at 1 or more so the exponent stays finite.
    return std::exp (-1.0f / (std::max (1.0f, sampleRate) * t));
}
} // namespace nolSig::dsp
