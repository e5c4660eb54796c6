#pragma once

#include "processor/dsp/BiquadStage.h"
#include "processor/dsp/ControlRamp.h"
#include "processor/dsp/OutputLimiter.h"
#include "processor/dsp/PhaseDelay.h"
#include "processor/dsp/TptStage.h"
#include "processor/dsp/UserFilterSection.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

namespace nolSig::dsp
{
// What the chain is set from: the parameters' values in their own units, as the host last left them, and the
// two saturation scales. A non-finite value stands for the parameter's default. Defaults as constructed.
struct ChainSettings
{
    float inputGainDb = 0.0f;
    float drive = 5.0f;
    float tone = 5.0f;
    float levelDb = 0.0f;
    float bite = 5.0f;
    float vintageMode = 0.0f;
    float outputGainDb = 0.0f;
    float bypass = 0.0f;
    float limiterMode = 0.0f;     // 0 off, 1 safe, 2 aggro
    float channelMode = 0.0f;     // 0 linked, 1 dual mono
    float filterPlacement = 0.0f; // 0 before the pedal, 1 after
    float hpfHz = 0.0f;
    float lpfHz = 20001.0f;
    float wetPolarity = 0.0f;
    float delayMs = 0.0f;
    float mixPercent = 100.0f;
    float biteSaturationScale = 2.5f;
    float driveSaturationScale = 7.5f;
};

// The whole signal path of one instance: input gain, user filters before or after the pedal, the pedal's
// voicing, drive, bite and level, output gain, limiter, phase delay and polarity, dry/wet mix and bypass. Every
// control follows its setting through a linear ramp; a block whose ramps have all settled runs on constants.
// Audio thread: setSettings and process never allocate, lock or wait. prepare allocates.
class SignalChain
{
public:
    SignalChain() = default;

    struct Peaks
    {
        float input = 0.0f, output = 0.0f;
    };

    // Rates below 8 kHz or not finite count as 44.1 kHz; a block size below 1 as 64. Every ramp starts at the
    // settings' values, every filter and the delay line start silent.
    void prepare (double sampleRate, int maximumBlockSize, const ChainSettings& settings);

    // Forgets what was playing: every filter, the limiter's gains and the delay line start silent, and every ramp
    // lands on its target, so the next block starts from the settings without fading. Allocates nothing.
    void reset() noexcept;

    // Read at the start of the next process call.
    void setSettings (const ChainSettings& newSettings) noexcept { settings = newSettings; }
    const ChainSettings& getSettings() const noexcept { return settings; }

    // The next process call sets every control, the user filters included, to its new value at once instead of
    // moving to it.
    void jumpToSettingsAtNextBlock() noexcept { jumpAtNextBlock = true; }

    // Whether `other` puts the user filters at the other placement while one of them is on (at either end). The
    // pedal between the two placements hears something else, so such a change needs the whole chain crossfaded;
    // every other move of the filters the chain makes itself (see UserFilterGlide).
    bool changesFilterPlacement (const ChainSettings& other) const noexcept;

    // Whether a jump to `other` lands the user filters somewhere else than where they play: another placement, a
    // cutoff, a filter switched on or off, or a move of theirs still under way.
    bool changesUserFilters (const ChainSettings& other) const noexcept;

    // Continues the limiting of a chain that was playing: its limiter's gains.
    void takeLimiterGainsFrom (const SignalChain& other) noexcept { limiter.setGains (other.limiter.getGains()); }

    // Takes over everything another chain, prepared alike, has heard and holds: filters, delay line, limiter,
    // ramps and settings. Allocates nothing; false (and nothing copied) when the two were prepared differently.
    bool copyStateFrom (const SignalChain& other) noexcept;

    // Processes the first one or two channels in place and returns the block's peaks after the input gain and
    // at the output (non-finite input counts as 0). Longer blocks than prepared run in pieces; an unprepared
    // chain clears the block.
    Peaks process (float* const* channels, int numChannels, int numSamples, double sampleRate) noexcept;

    int getMaximumBlockSize() const noexcept { return maxBlockSize; }

    // What the chain makes of a rate and of the two saturation scales.
    static double usableRate (double rate) noexcept;
    static float usableBiteScale (float scale) noexcept;
    static float usableDriveScale (float scale) noexcept;

    // While Tone or Mode ramps, the coefficients of the filters they move follow every this many samples.
    static constexpr int coefficientCadence = 32;

private:
    // Every ramped control. The first numControls are handed to the stages per sample; the rest only drive
    // filter coefficients: Tone and the corner of the Mode high-pass.
    enum Control
    {
        ctlInputGain,
        ctlOutputGain,
        ctlMix,
        ctlBypass,
        ctlLevel,
        ctlDriveGain,
        ctlDriveComp,
        ctlBiteAmount,
        ctlBiteDrive,
        ctlBiteNorm,
        ctlBiteMix,
        ctlPlacement,
        ctlLimiterOn,
        ctlReleaseCoef,
        ctlChannelLink,
        ctlDelay,
        ctlPolarity,
        ctlLimiterThreshold,
        numControls,
        ctlTone = numControls,
        ctlModeCorner,
        numRamps
    };

    // Gains ramp in decibels and the Mode corner in octaves; the rest linearly.
    static constexpr bool rampsMultiplicatively (int k) noexcept
    {
        return k == ctlInputGain || k == ctlOutputGain || k == ctlLevel || k == ctlDriveGain || k == ctlDriveComp || k == ctlBiteDrive || k == ctlBiteNorm || k == ctlLimiterThreshold || k == ctlModeCorner;
    }

    // While one of these moves, a limiter switched off keeps limiting.
    static constexpr int controlsAheadOfLimiter[] = { ctlInputGain, ctlOutputGain, ctlLevel, ctlDriveGain,
                                                      ctlDriveComp, ctlBiteAmount, ctlBiteDrive, ctlBiteNorm,
                                                      ctlBiteMix, ctlPlacement, ctlTone, ctlModeCorner };

    Peaks processPiece (float* const* channels, int numChannels, int numSamples, float rate) noexcept;
    Peaks processPart (float* const* channels, int numChannels, int numSamples, float rate) noexcept;
    void setBlockTargets (int numChannels, float rate);
    void updateVoicingFilters (float sampleRate, bool force) noexcept;
    void updateVoicingCoefficients (float tone, float modeCorner, bool force) noexcept;
    void setLimiterOnTarget (bool on) noexcept;
    int limiterFadeOutHold (int numSamples) noexcept;
    bool anyRampMoving (int numChannels) const noexcept;
    bool blockInputsChanged (int numChannels, float rate) noexcept;
    template <int NumChannels, typename Controls>
    void runChain (float* const* channels, float* const* dry, int numSamples, const Controls& controls, float peakDecay,
                   float& blockInputPeak, float& blockOutputPeak) noexcept;

    template <typename Function>
    void forEachVoicingStage (Function&& f)
    {
        f (modeHighPass);
        f (midPeak);
        f (topLowPass);
        f (toneLowPass);
        f (bitePresence);
    }

    ChainSettings settings;
    double preparedSampleRate = 44100.0;
    int maxBlockSize = 0;

    std::array<ControlRamp, numRamps> ramps;

    UserFilterSection userFiltersPre, userFiltersPost;
    UserFilterGlide filterGlide;
    int filterUpdateCountdown = 0;

    // Tone and Mode move their filters' corners along ramps; the other three voicing stages never move.
    TptStage<true> modeHighPass;
    BiquadStage midPeak, topLowPass, bitePresence;
    TptStage<false> toneLowPass;
    TptFilter::Coefficients modeCoefficients, toneCoefficients;
    float lastModeCorner = -1.0f, lastTone = -1.0f;
    float voicingSampleRate = std::numeric_limits<float>::quiet_NaN();
    float voicingTone = std::numeric_limits<float>::quiet_NaN();
    bool voicingVintage = false;

    // Conversion caches: NaN until the first block computes them.
    static constexpr float unset = std::numeric_limits<float>::quiet_NaN();
    float cachedInputDb = unset, cachedInputGain = 1.0f, cachedOutputDb = unset, cachedOutputGain = 1.0f;
    float cachedLevelDb = unset, cachedLevelGain = 1.0f;
    float cachedDrive = unset, cachedDriveScale = unset, cachedDriveGain = 1.0f, cachedDriveComp = 1.0f;
    float cachedBite = unset, cachedBiteScale = unset;
    float cachedBiteAmount = 0.0f, cachedBiteDrive = 1.0f, cachedBiteNorm = 1.0f, cachedBiteMix = 0.0f;

    // What the last block's targets were set from (the settings' bits, rate, channels); while it stays the same
    // and the ramps have settled, a block needs neither new targets nor a look at every ramp.
    static constexpr size_t numSettingWords = sizeof (ChainSettings) / sizeof (float);
    std::array<std::uint32_t, numSettingWords + 2> lastBlockInputs {};
    bool blockInputsKnown = false;
    bool rampsSettled = false;

    OutputLimiter limiter;
    // Samples for which a limiter switched off may still wait for the gains ahead of it to settle.
    int limiterHoldBudget = 0;
    PhaseDelay phaseDelay;
    int maxDelaySamples = 0;

    bool jumpAtNextBlock = false;

    // Per-sample control values of a ramping block, the coefficient segments, the dry copy and the user filters'
    // rows while they glide; sized in prepare. Working space only: a state copy leaves each chain its own.
    struct Scratch
    {
        Scratch() = default;
        Scratch (const Scratch&) = delete;
        Scratch& operator= (const Scratch&) noexcept { return *this; }

        std::vector<float> controlStorage;
        std::vector<CoefficientSegment> coefficientSegments;
        std::vector<float> dryStorage;
        std::vector<float> filterRows;
    } scratch;

    SignalChain (const SignalChain&) = delete;
    SignalChain& operator= (const SignalChain&) = default;

    JUCE_LEAK_DETECTOR (SignalChain)
};
} // namespace nolSig::dsp
