// The signal chain: preparation, per-block targets, and the chain itself on constant or ramped controls.

#include "processor/dsp/SignalChain.h"

#include "processor/dsp/FastTanh.h"
#include "processor/dsp/GainCurves.h"
#include "processor/params/ParameterLayout.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cfloat>
#include <cstring>

namespace nolSig::dsp
{
namespace
{
constexpr double fallbackSampleRate = 44100.0;
constexpr int fallbackBlockSize = 64;
constexpr float weightEpsilon = 1.0e-6f;

// A fade-in starts from at most 80 dB above the threshold.
constexpr float largestThresholdScale = 1.0e4f;

// How fast the output level a fade-in starts from forgets a peak.
constexpr float recentPeakSeconds = 0.05f;

// Ramp lengths in seconds, per control; single-precision constants are widened to double first.
constexpr double gainRampSeconds = (double) 0.02f;
constexpr double limiterRampSeconds = (double) 0.023f;
constexpr double rampSeconds[] = {
    gainRampSeconds,    // input gain
    gainRampSeconds,    // output gain
    gainRampSeconds,    // mix
    gainRampSeconds,    // bypass
    gainRampSeconds,    // level
    gainRampSeconds,    // drive gain
    gainRampSeconds,    // drive compensation
    gainRampSeconds,    // bite amount
    gainRampSeconds,    // bite drive
    gainRampSeconds,    // bite normalisation
    gainRampSeconds,    // bite mix
    0.02,               // placement
    limiterRampSeconds, // limiter on
    limiterRampSeconds, // release coefficient
    limiterRampSeconds, // channel link
    limiterRampSeconds, // delay
    (double) 0.05f,     // polarity
    limiterRampSeconds, // limiter threshold scale
    0.02,               // tone
    0.02,               // mode corner
};

// floor (rate * T) steps.
int rampSteps (double rate, double seconds) noexcept { return (int) std::floor (rate * seconds); }

// Filters whose cutoff could otherwise reach Nyquist stay below it.
float belowNyquist (float cutoff, float rate) noexcept { return std::fmin (cutoff, 0.49f * rate); }

// A setting that is not a number reads as the parameter's default.
float valueOr (float v, float fallback) noexcept { return std::isfinite (v) ? v : fallback; }

int choiceOf (float v, int lastIndex) noexcept
{
    const float r = std::round (valueOr (v, 0.0f));
    return r < 0.0f ? 0 : (r > (float) lastIndex ? lastIndex : (int) r);
}

bool switchOf (float v) noexcept { return valueOr (v, 0.0f) > 0.5f; }

// A crossfade weight still matters while its ramp is, or is heading, above zero.
bool isWeightInUse (const ControlRamp& r) noexcept
{
    return r.getCurrentValue() > weightEpsilon || r.getTargetValue() > weightEpsilon;
}

// Delay in samples for the phase delay, single precision.
float delayInSamples (float ms, float rate, int maximum) noexcept
{
    const float d = std::isfinite (ms) ? juce::jlimit (0.0f, 6.0f, ms) : 0.0f;
    return std::fmin ((float) maximum, d * 0.001f * rate);
}

// The control values of a block: one per control (constant path) or one row per control (ramping path), with
// the Tone and Mode coefficient segments.
struct ConstantControls
{
    float values[32] {};
    const CoefficientSegment* segments = nullptr;
    int numSegments = 0;

    float get (int k, int) const noexcept { return values[k]; }
    static constexpr bool ramping = false;
};

struct RampedControls
{
    const float* values[32] {};
    const CoefficientSegment* segments = nullptr;
    int numSegments = 0;

    float get (int k, int i) const noexcept { return values[k][i]; }
    static constexpr bool ramping = true;
};

std::uint32_t bitsOf (float v) noexcept
{
    std::uint32_t b;
    std::memcpy (&b, &v, sizeof (b));
    return b;
}
} // namespace

static_assert (std::size (rampSeconds) == 20);
static_assert (sizeof (ChainSettings) == 18 * sizeof (float), "ChainSettings holds floats only");

//==============================================================================
double SignalChain::usableRate (double rate) noexcept
{
    return std::isfinite (rate) && rate >= 8000.0 ? rate : fallbackSampleRate;
}

float SignalChain::usableBiteScale (float v) noexcept
{
    return std::isfinite (v) ? juce::jlimit (0.0f, 20.0f, v) : 2.5f;
}

float SignalChain::usableDriveScale (float v) noexcept
{
    return std::isfinite (v) ? juce::jlimit (0.25f, 20.0f, v) : 7.5f;
}

//==============================================================================
void SignalChain::prepare (double sampleRate, int maximumBlockSize, const ChainSettings& initialSettings)
{
    settings = initialSettings;
    const double rate = usableRate (sampleRate);
    const int blockSize = maximumBlockSize < 1 ? fallbackBlockSize : maximumBlockSize;
    const auto rateF = (float) rate;
    preparedSampleRate = rate;

    forEachVoicingStage ([] (auto& s) { s.reset(); });

    filterGlide.prepare (rate, UserFilterGlide::settingFor (valueOr (settings.hpfHz, 0.0f), valueOr (settings.lpfHz, 20001.0f), rate));
    filterUpdateCountdown = 0;
    userFiltersPre.reset();
    userFiltersPost.reset();

    for (size_t k = 0; k < ramps.size(); ++k)
    {
        ramps[k].setShape (rampsMultiplicatively ((int) k) ? ControlRamp::Shape::multiplicative : ControlRamp::Shape::linear);
        ramps[k].reset (rampSteps (rate, rampSeconds[k]));
    }

    // Every target from the settings, then every ramp snapped to it.
    const int mode = choiceOf (settings.limiterMode, 2);
    limiter.prepare (mode, choiceOf (settings.channelMode, 1) == 1);
    ramps[ctlReleaseCoef].setCurrentAndTargetValue (limiterReleaseCoefficient (mode, rateF));
    ramps[ctlChannelLink].setCurrentAndTargetValue (limiter.isDualMono() ? 1.0f : 0.0f);

    maxDelaySamples = juce::jlimit (0, 8192, (int) std::ceil (rateF * 0.006f));
    phaseDelay.prepare (maxDelaySamples);

    setBlockTargets (0, rateF);
    blockInputsKnown = false;
    rampsSettled = false;

    for (auto& r : ramps)
        r.setCurrentAndTargetValue (r.getTargetValue());

    limiterHoldBudget = 0;
    voicingSampleRate = std::numeric_limits<float>::quiet_NaN();
    voicingTone = std::numeric_limits<float>::quiet_NaN();
    voicingVintage = false;
    updateVoicingFilters (rateF, true);

    scratch.controlStorage.assign ((size_t) numRamps * (size_t) blockSize, 0.0f);
    scratch.coefficientSegments.assign ((size_t) blockSize + 1, {});
    scratch.dryStorage.assign (2 * (size_t) blockSize, 0.0f);
    scratch.filterRows.assign (6 * (size_t) blockSize, 0.0f);
    maxBlockSize = blockSize;
}

bool SignalChain::copyStateFrom (const SignalChain& other) noexcept
{
    if (&other == this)
        return true;

    if (other.maxBlockSize != maxBlockSize || other.maxDelaySamples != maxDelaySamples)
        return false;

    *this = other;
    return true;
}

void SignalChain::reset() noexcept
{
    for (auto& r : ramps)
        r.setCurrentAndTargetValue (r.getTargetValue());

    updateVoicingCoefficients (ramps[ctlTone].getCurrentValue(), ramps[ctlModeCorner].getCurrentValue(), false);
    filterUpdateCountdown = 0;
    rampsSettled = false;
    filterGlide.land();

    forEachVoicingStage ([] (auto& s) { s.reset(); });
    userFiltersPre.reset();
    userFiltersPost.reset();
    limiter.reset();
    limiter.setActive (isWeightInUse (ramps[ctlLimiterOn]));
    phaseDelay.reset();
}

bool SignalChain::changesFilterPlacement (const ChainSettings& other) const noexcept
{
    auto anyOn = [] (const ChainSettings& c) {
        return params::isHpfActive (valueOr (c.hpfHz, 0.0f)) || params::isLpfActive (valueOr (c.lpfHz, 20001.0f));
    };

    return choiceOf (settings.filterPlacement, 1) != choiceOf (other.filterPlacement, 1) && (anyOn (settings) || anyOn (other));
}

bool SignalChain::changesUserFilters (const ChainSettings& other) const noexcept
{
    const auto filters = UserFilterGlide::settingFor (valueOr (other.hpfHz, 0.0f), valueOr (other.lpfHz, 20001.0f), preparedSampleRate);
    return changesFilterPlacement (other) || filterGlide.isMoving() || filters != filterGlide.getTarget();
}

//==============================================================================
void SignalChain::updateVoicingFilters (float sampleRate, bool force) noexcept
{
    using Design = juce::dsp::IIR::ArrayCoefficients<float>;

    const float rate = std::isfinite (sampleRate) && sampleRate >= 8000.0f ? sampleRate : (float) fallbackSampleRate;
    const bool rateChanged = std::isnan (voicingSampleRate) || std::abs (voicingSampleRate - rate) > 1.0f;
    const bool rateDiffers = ! (rate == voicingSampleRate);
    const bool vintage = switchOf (settings.vintageMode);
    const float tone = juce::jlimit (0.0f, 10.0f, valueOr (settings.tone, 5.0f));
    const bool toneChanged = std::isnan (voicingTone) || std::abs (voicingTone - tone) > 1.0e-4f;

    if (force || rateChanged)
    {
        midPeak.setCoefficients (Design::makePeakFilter (rate, 1200.0f, 0.8f, std::pow (10.0f, 0.075f)));
        topLowPass.setCoefficients (Design::makeLowPass (rate, std::fmin (0.49f * rate, 5000.0f), 0.7f));
    }
    else if (vintage == voicingVintage && ! toneChanged)
    {
        return;
    }

    // Tone and Mode move their corners over a ramp: the coefficients follow it while the block runs.
    const float modeCorner = vintage ? 80.0f : 300.0f;
    auto& toneRamp = ramps[ctlTone];
    auto& cornerRamp = ramps[ctlModeCorner];

    if (tone != toneRamp.getTargetValue() || modeCorner != cornerRamp.getTargetValue())
        filterUpdateCountdown = 0;

    toneRamp.setTargetValue (tone);
    cornerRamp.setTargetValue (modeCorner);

    if (force || rateDiffers)
        bitePresence.setCoefficients (Design::makePeakFilter (rate, 2300.0f, 0.7f, std::pow (10.0f, 0.45f)));

    voicingSampleRate = rate;
    voicingVintage = vintage;
    voicingTone = tone;

    // A new rate starts every voicing filter from silence, so there is nothing to move from.
    if (force || rateChanged)
    {
        toneRamp.setCurrentAndTargetValue (tone);
        cornerRamp.setCurrentAndTargetValue (modeCorner);
        forEachVoicingStage ([] (auto& s) { s.reset(); });
    }

    if (force || rateDiffers)
        updateVoicingCoefficients (toneRamp.getCurrentValue(), cornerRamp.getCurrentValue(), true);
}

// Tone sets the low-pass corner (300 Hz at 0 to 9 kHz at 10) and its Q (0.7 to 1.2); Mode the high-pass corner.
void SignalChain::updateVoicingCoefficients (float tone, float modeCorner, bool force) noexcept
{
    const float rate = voicingSampleRate;

    if (force || tone != lastTone)
    {
        toneCoefficients = TptFilter::design (rate, belowNyquist (300.0f + 870.0f * tone, rate), 0.7f + 0.05f * tone);
        lastTone = tone;
    }

    if (force || modeCorner != lastModeCorner)
    {
        modeCoefficients = TptFilter::design (rate, modeCorner, 0.7f);
        lastModeCorner = modeCorner;
    }
}

void SignalChain::setBlockTargets (int numChannels, float rate)
{
    ramps[ctlBypass].setTargetValue (switchOf (settings.bypass) ? 0.0f : 1.0f);

    const float inputDb = juce::jlimit (-30.0f, 30.0f, valueOr (settings.inputGainDb, 0.0f));
    if (inputDb != cachedInputDb)
    {
        cachedInputDb = inputDb;
        cachedInputGain = decibelsToGain (inputDb);
    }

    const float outputDb = juce::jlimit (-30.0f, 30.0f, valueOr (settings.outputGainDb, 0.0f));
    if (outputDb != cachedOutputDb)
    {
        cachedOutputDb = outputDb;
        cachedOutputGain = decibelsToGain (outputDb);
    }

    ramps[ctlInputGain].setTargetValue (cachedInputGain);
    ramps[ctlOutputGain].setTargetValue (cachedOutputGain);
    ramps[ctlMix].setTargetValue (juce::jlimit (0.0f, 100.0f, valueOr (settings.mixPercent, 100.0f)) / 100.0f);

    // The user filters first: a limiter switched off in the same block waits for them.
    filterGlide.setTarget (UserFilterGlide::settingFor (valueOr (settings.hpfHz, 0.0f), valueOr (settings.lpfHz, 20001.0f), preparedSampleRate));

    // Limiter mode, channel mode and the gain hand-over.
    const int mode = choiceOf (settings.limiterMode, 2);
    setLimiterOnTarget (mode != 0);

    if (limiter.setMode (mode))
        ramps[ctlReleaseCoef].setTargetValue (limiterReleaseCoefficient (mode, rate));

    const bool dual = numChannels == 2 && choiceOf (settings.channelMode, 1) == 1;
    if (numChannels == 2)
        limiter.handOver (dual);
    if (numChannels > 0)
        ramps[ctlChannelLink].setTargetValue (dual ? 1.0f : 0.0f);

    // Pedal values, recomputed only when their inputs change.
    const float drive = juce::jlimit (0.0f, 10.0f, valueOr (settings.drive, 5.0f));
    const float bite = juce::jlimit (0.0f, 10.0f, valueOr (settings.bite, 5.0f));
    const float levelDb = juce::jlimit (-12.0f, 12.0f, valueOr (settings.levelDb, 0.0f));
    const float driveScale = usableDriveScale (settings.driveSaturationScale);
    const float biteScale = usableBiteScale (settings.biteSaturationScale);

    if (levelDb != cachedLevelDb)
    {
        cachedLevelDb = levelDb;
        cachedLevelGain = decibelsToGain (levelDb);
    }

    if (drive != cachedDrive || driveScale != cachedDriveScale)
    {
        cachedDrive = drive;
        cachedDriveScale = driveScale;
        cachedDriveGain = driveGainFromKnob (drive, driveScale);
        cachedDriveComp = driveCompensationGain (drive);
    }

    if (bite != cachedBite || biteScale != cachedBiteScale)
    {
        cachedBite = bite;
        cachedBiteScale = biteScale;
        cachedBiteAmount = biteAmountFromKnob (bite);
        cachedBiteDrive = biteDriveFromAmount (cachedBiteAmount, biteScale);
        cachedBiteNorm = biteNormFromDrive (cachedBiteDrive);
        cachedBiteMix = biteMixFromAmount (cachedBiteAmount, biteScale);
    }

    ramps[ctlLevel].setTargetValue (cachedLevelGain);
    ramps[ctlDriveGain].setTargetValue (cachedDriveGain);
    ramps[ctlDriveComp].setTargetValue (cachedDriveComp);
    ramps[ctlBiteAmount].setTargetValue (cachedBiteAmount);
    ramps[ctlBiteDrive].setTargetValue (cachedBiteDrive);
    ramps[ctlBiteNorm].setTargetValue (cachedBiteNorm);
    ramps[ctlBiteMix].setTargetValue (cachedBiteMix);

    if (numChannels > 0)
        updateVoicingFilters (rate, false);

    ramps[ctlPlacement].setTargetValue (choiceOf (settings.filterPlacement, 1) != 0 ? 1.0f : 0.0f);
    ramps[ctlPolarity].setTargetValue (switchOf (settings.wetPolarity) ? -1.0f : 1.0f);

    ramps[ctlDelay].setTargetValue (delayInSamples (valueOr (settings.delayMs, 0.0f), rate, maxDelaySamples));
    limiter.setActive (isWeightInUse (ramps[ctlLimiterOn]));
}

// Switched on, the limiter takes over at once, with threshold and ceiling at the level the output had, and lowers
// them over the fade: a gain rising meanwhile is held at that level. Switched off, it goes on limiting while the
// gains ahead of it still move (see limiterFadeOutHold), then fades out against settled gains.
void SignalChain::setLimiterOnTarget (bool on) noexcept
{
    auto& weight = ramps[ctlLimiterOn];
    const bool wasOn = weight.getTargetValue() > 0.0f;

    if (on == wasOn)
        return;

    if (on)
    {
        const float peak = limiter.getRecentPeak();
        const float scale = std::isfinite (peak) ? juce::jlimit (1.0f, largestThresholdScale, peak / limiterThreshold) : 1.0f;
        weight.setCurrentAndTargetValue (1.0f);
        ramps[ctlLimiterThreshold].setCurrentAndTargetValue (scale);
        ramps[ctlLimiterThreshold].setTargetValue (1.0f);
        limiterHoldBudget = 0;
        return;
    }

    weight.setTargetValue (0.0f);
    limiterHoldBudget = 0;

    for (int k : controlsAheadOfLimiter)
        limiterHoldBudget = std::max (limiterHoldBudget, ramps[(size_t) k].getRampLength());

    // It waits at least 40 ms, and for the user filters to reach the setting they glide to.
    limiterHoldBudget = std::max ({ limiterHoldBudget, rampSteps (preparedSampleRate, 0.04), filterGlide.samplesUntilStill() });
}

// Samples at the start of this block during which a fading-out limiter keeps its weight: until the controls
// ahead of it have settled, and no longer than their longest ramp after the switch (automation that never rests
// does not keep the limiter on).
int SignalChain::limiterFadeOutHold (int n) noexcept
{
    const auto& weight = ramps[ctlLimiterOn];

    if (limiterHoldBudget <= 0 || ! weight.isSmoothing() || ! (weight.getTargetValue() < weight.getCurrentValue()))
        return 0;

    int moving = filterGlide.samplesUntilStill();
    for (int k : controlsAheadOfLimiter)
        moving = std::max (moving, ramps[(size_t) k].getRemainingSteps());

    const int hold = std::min ({ moving, limiterHoldBudget, n });
    limiterHoldBudget = moving > hold ? limiterHoldBudget - hold : 0;
    return hold;
}

bool SignalChain::anyRampMoving (int numChannels) const noexcept
{
    // The channel link only moves, and only matters, when two channels are processed.
    for (int k = 0; k < numRamps; ++k)
        if (ramps[(size_t) k].isSmoothing() && (k != ctlChannelLink || numChannels == 2))
            return true;

    return false;
}

bool SignalChain::blockInputsChanged (int numChannels, float rate) noexcept
{
    std::array<std::uint32_t, numSettingWords + 2> inputs;

    std::memcpy (inputs.data(), &settings, sizeof (settings));

    inputs[numSettingWords] = bitsOf (rate);
    inputs[numSettingWords + 1] = (std::uint32_t) numChannels;

    const bool changed = ! blockInputsKnown || inputs != lastBlockInputs;
    lastBlockInputs = inputs;
    blockInputsKnown = true;
    return changed;
}

//==============================================================================
SignalChain::Peaks SignalChain::process (float* const* channels, int numChannels, int numSamples, double sampleRate) noexcept
{
    if (maxBlockSize < 1 || numSamples < 1 || numChannels < 1)
    {
        for (int c = 0; c < numChannels; ++c)
            std::fill (channels[c], channels[c] + std::max (0, numSamples), 0.0f);

        return {};
    }

    numChannels = std::min (numChannels, 2);
    const auto rate = (float) usableRate (sampleRate);

    if (numSamples <= maxBlockSize)
        return processPiece (channels, numChannels, numSamples, rate);

    Peaks peaks;

    for (int start = 0; start < numSamples; start += maxBlockSize)
    {
        float* piece[2] = { channels[0] + start, numChannels == 2 ? channels[1] + start : nullptr };
        const auto p = processPiece (piece, numChannels, std::min (maxBlockSize, numSamples - start), rate);
        peaks.input = std::max (peaks.input, p.input);
        peaks.output = std::max (peaks.output, p.output);
    }

    return peaks;
}

SignalChain::Peaks SignalChain::processPiece (float* const* wet, int numChannels, int n, float rate) noexcept
{
    // Unchanged inputs give the same targets; a jump lands every ramp on its new target at once. The limiter's
    // activity follows its ramp and is renewed every block.
    if (blockInputsChanged (numChannels, rate) || jumpAtNextBlock)
    {
        setBlockTargets (numChannels, rate);
        rampsSettled = false;
    }

    if (jumpAtNextBlock)
    {
        jumpAtNextBlock = false;
        const float placementBefore = ramps[ctlPlacement].getCurrentValue();

        for (auto& r : ramps)
            r.setCurrentAndTargetValue (r.getTargetValue());

        // The user filters land on their new setting too. Those of the other placement hold whatever they last
        // heard, maybe long ago: they start from silence.
        filterGlide.land();

        if (const float placementNow = ramps[ctlPlacement].getCurrentValue(); placementNow != placementBefore)
            (placementNow > 0.5f ? userFiltersPost : userFiltersPre).reset();

        limiterHoldBudget = 0;
        filterUpdateCountdown = 0;
    }

    return processPart (wet, numChannels, n, rate);
}

SignalChain::Peaks SignalChain::processPart (float* const* wet, int numChannels, int n, float rate) noexcept
{
    limiter.setActive (isWeightInUse (ramps[ctlLimiterOn]));

    const int stride = maxBlockSize;
    float* dry[2] = { scratch.dryStorage.data(), scratch.dryStorage.data() + stride };
    float inputPeakOfBlock = 0.0f, outputPeakOfBlock = 0.0f;
    const float peakDecay = std::exp (-(float) n / (rate * recentPeakSeconds));

    auto run = [&] (const auto& controls) {
        if (numChannels == 2)
            runChain<2> (wet, dry, n, controls, peakDecay, inputPeakOfBlock, outputPeakOfBlock);
        else
            runChain<1> (wet, dry, n, controls, peakDecay, inputPeakOfBlock, outputPeakOfBlock);
    };

    rampsSettled = rampsSettled || ! anyRampMoving (numChannels);

    if (rampsSettled)
    {
        ConstantControls controls;

        for (int k = 0; k < numControls; ++k)
            controls.values[k] = ramps[(size_t) k].getCurrentValue();

        if (numChannels < 2)
            controls.values[ctlChannelLink] = 1.0f;

        updateVoicingCoefficients (ramps[ctlTone].getCurrentValue(), ramps[ctlModeCorner].getCurrentValue(), false);
        scratch.coefficientSegments[0] = { 0, modeCoefficients, toneCoefficients };
        controls.segments = scratch.coefficientSegments.data();
        controls.numSegments = 1;
        run (controls);
    }
    else
    {
        RampedControls controls;
        float* storage = scratch.controlStorage.data();
        auto row = [storage, stride] (int k) { return storage + (size_t) k * (size_t) stride; };
        const int hold = limiterFadeOutHold (n);

        for (int k = 0; k < numControls; ++k)
        {
            controls.values[k] = row (k);

            if (k == ctlChannelLink && numChannels < 2)
            {
                std::fill (row (k), row (k) + n, 1.0f);
            }
            else if (k == ctlLimiterOn && hold > 0)
            {
                std::fill (row (k), row (k) + hold, ramps[(size_t) k].getCurrentValue());
                ramps[(size_t) k].fill (row (k) + hold, n - hold);
            }
            else
            {
                ramps[(size_t) k].fill (row (k), n);
            }
        }

        // Coefficients follow a moving Tone or Mode every 32 samples, and once more on the sample where its ramp
        // ends.
        auto lastStepIn = [n] (const ControlRamp& r) { return r.isSmoothing() && r.getRemainingSteps() <= n ? r.getRemainingSteps() - 1 : -1; };
        const int ends[] = { lastStepIn (ramps[ctlTone]), lastStepIn (ramps[ctlModeCorner]) };

        for (int k : { ctlTone, ctlModeCorner })
            ramps[(size_t) k].fill (row (k), n);

        const float* tones = row (ctlTone);
        const float* modeCorners = row (ctlModeCorner);

        auto* segments = scratch.coefficientSegments.data();
        segments[0] = { 0, modeCoefficients, toneCoefficients };
        int numSegments = 1;

        // Straight from one update to the next: the countdown running out or a ramp ending, whichever comes first.
        auto endFrom = [] (int end, int from) { return end >= from ? end : std::numeric_limits<int>::max(); };

        for (int i = 0;;)
        {
            int next = i + filterUpdateCountdown;
            for (int end : ends)
                next = std::min (next, endFrom (end, i));

            if (next >= n)
            {
                filterUpdateCountdown -= n - i;
                break;
            }

            const bool finished = std::find (std::begin (ends), std::end (ends), next) != std::end (ends);
            updateVoicingCoefficients (tones[next], modeCorners[next], finished);
            filterUpdateCountdown = coefficientCadence - 1;
            numSegments = next == 0 ? 0 : numSegments;
            segments[numSegments++] = { next, modeCoefficients, toneCoefficients };
            i = next + 1;
        }

        controls.segments = segments;
        controls.numSegments = numSegments;
        run (controls);
    }

    if (! limiter.isActive())
    {
        ramps[ctlLimiterOn].skip (n);
        ramps[ctlReleaseCoef].skip (n);
        ramps[ctlLimiterThreshold].skip (n);
    }

    limiter.endBlock();

    // Recursive state that an overflowing sample made non-finite would otherwise poison every later block.
    userFiltersPre.resetNonFiniteState();
    userFiltersPost.resetNonFiniteState();
    for (auto* stage : { &midPeak, &topLowPass, &bitePresence })
        stage->resetIfNonFinite();
    modeHighPass.resetIfOverflowed();
    toneLowPass.resetIfOverflowed();

    return { inputPeakOfBlock, outputPeakOfBlock };
}

template <int NumChannels, typename Controls>
void SignalChain::runChain (float* const* out, float* const* dry, int n, const Controls& controls, float peakDecay,
                            float& blockInputPeak, float& blockOutputPeak) noexcept
{
    // A local copy: the compiler then knows that writing samples cannot change a control value.
    const Controls k = controls;
    float* const* wet = out;
    auto control = [&k] (int index) { return [&k, index] (int i) { return k.get (index, i); }; };

    // Dry copy with non-finite samples as 0, and the input level after the input gain. The gain itself acts just
    // ahead of the drive: the filters in between are linear, so at rest it is the same sound, and while the gain
    // moves it stays in step with the output gain instead of lagging behind it by the filters' delay.
    for (int c = 0; c < NumChannels; ++c)
    {
        float peak = blockInputPeak;

        for (int i = 0; i < n; ++i)
        {
            float x = out[c][i];
            x = std::isfinite (x) ? x : 0.0f;
            dry[c][i] = x;
            const float a = std::abs (x * k.get (ctlInputGain, i));
            peak = (a > peak && a <= FLT_MAX) ? a : peak;
            wet[c][i] = x;
        }

        blockInputPeak = peak;
    }

    // While the user filters glide, one row of their coefficients and shares per sample serves both positions.
    const UserFilterRows* filterRows = nullptr;
    UserFilterRows rows;

    if (filterGlide.isMoving())
    {
        float* r = scratch.filterRows.data();
        const auto stride = (size_t) maxBlockSize;
        rows = { r, r + stride, r + 2 * stride, r + 3 * stride, r + 4 * stride, r + 5 * stride };
        filterGlide.fill (rows, n);
        filterRows = &rows;
    }
    else
    {
        filterGlide.skipStill (n);
    }

    if (Controls::ramping || 1.0f - k.get (ctlPlacement, 0) > weightEpsilon)
        userFiltersPre.process<NumChannels> (wet, n, filterGlide, filterRows, [&k] (int i) { return 1.0f - k.get (ctlPlacement, i); });

    modeHighPass.process<NumChannels> (wet, n, k.segments, k.numSegments, &CoefficientSegment::modeHighPass);

    for (int c = 0; c < NumChannels; ++c)
    {
        float* w = wet[c];
        for (int i = 0; i < n; ++i)
            w[i] = fastTanh (w[i] * k.get (ctlInputGain, i) * k.get (ctlDriveGain, i));
    }

    midPeak.process<NumChannels> (wet, n);
    topLowPass.process<NumChannels> (wet, n);
    toneLowPass.process<NumChannels> (wet, n, k.segments, k.numSegments, &CoefficientSegment::toneLowPass);
    bitePresence.processBlended<NumChannels> (wet, n, control (ctlBiteAmount));

    if (Controls::ramping || juce::jlimit (0.0f, 1.0f, k.get (ctlBiteMix, 0)) > weightEpsilon)
    {
        for (int i = 0; i < n; ++i)
        {
            const float mix = juce::jlimit (0.0f, 1.0f, k.get (ctlBiteMix, i));

            if (! (mix > weightEpsilon))
                continue;

            const float drive = k.get (ctlBiteDrive, i);
            const float norm = k.get (ctlBiteNorm, i);

            for (int c = 0; c < NumChannels; ++c)
            {
                const float s = wet[c][i];
                wet[c][i] = s + (biteClipShape (s * drive) * norm - s) * mix;
            }
        }
    }

    for (int c = 0; c < NumChannels; ++c)
    {
        float* w = wet[c];
        for (int i = 0; i < n; ++i)
            w[i] = w[i] * k.get (ctlLevel, i) * k.get (ctlDriveComp, i) * pedalTrim;
    }

    if (Controls::ramping || k.get (ctlPlacement, 0) > weightEpsilon)
        userFiltersPost.process<NumChannels> (wet, n, filterGlide, filterRows, control (ctlPlacement));

    for (int c = 0; c < NumChannels; ++c)
    {
        float* w = wet[c];
        for (int i = 0; i < n; ++i)
            w[i] *= k.get (ctlOutputGain, i);
    }

    limiter.process<NumChannels> (wet, n, control (ctlReleaseCoef), control (ctlChannelLink), control (ctlLimiterOn),
                                  control (ctlLimiterThreshold));
    limiter.trackRecentPeak<NumChannels> (wet, n, peakDecay);
    phaseDelay.process<NumChannels> (wet, n, control (ctlDelay), control (ctlPolarity));

    // Dry/wet mix. At the extremes the formula is evaluated exactly: a share of 0 gives the dry sample back
    // whatever the wet path holds, a share of 1 the wet sample (x + (w - x) rounds at the dry sample's scale,
    // which could lift a limited sample past the ceiling).
    for (int c = 0; c < NumChannels; ++c)
    {
        float peak = blockOutputPeak;

        for (int i = 0; i < n; ++i)
        {
            const float x = dry[c][i];
            const float bypass = k.get (ctlBypass, i);
            const float mix = k.get (ctlMix, i);
            const float bypassSquared = bypass * bypass;
            const float share = mix * bypassSquared;
            const float w = wet[c][i];
            const float o = share == 0.0f ? x : (share == 1.0f ? w : x + (w - x) * mix * bypassSquared);
            out[c][i] = o;
            const float a = std::abs (o);
            peak = (a > peak && a <= FLT_MAX) ? a : peak;
        }

        blockOutputPeak = peak;
    }
}
} // namespace nolSig::dsp
