#pragma once

// Parameter-to-gain curves of the pedal, the limiter's constants and its release. All in single precision.
namespace nolSig::dsp
{
// 10^(dB / 20) for dB above -100, else 0.
float decibelsToGain (float dB) noexcept;

float driveBaseGain (float drive) noexcept;
float driveGainFromKnob (float drive, float scale) noexcept;
float driveCompensationGain (float drive) noexcept;

float biteAmountFromKnob (float bite) noexcept;
float biteDriveFromAmount (float amount, float scale) noexcept;
float biteNormFromDrive (float biteDrive) noexcept;
float biteMixFromAmount (float amount, float scale) noexcept;

// Odd soft clipper that reaches +-1 at +-3 with zero slope.
inline float biteClipShape (float x) noexcept
{
    const float z = x < -3.0f ? -3.0f : (x > 3.0f ? 3.0f : x);
    const float z2 = z * z;
    return z * (z2 + 27.0f) / (9.0f * z2 + 27.0f);
}

extern const float limiterThreshold;
extern const float limiterCeiling;

// One-pole release coefficient: 0.01 s for Aggro (mode 2), 0.15 s otherwise.
float limiterReleaseCoefficient (int mode, float sampleRate) noexcept;

// The -4 dB trim after the level stage.
inline constexpr float pedalTrim = 0.63095737f;
} // namespace nolSig::dsp
