// The processor's audio half: preparation, the signal chain per block, and the meters.

#include "processor/VornaAudioProcessor.h"

#include "processor/params/ParameterLayout.h"
#include "processor/dsp/FastTanh.h"
#include "processor/dsp/GainCurves.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <limits>

using namespace nolSig;

namespace
{
// Indexes into `rawParameterValues`.
enum RawParameter
{
    rawInputGain,
    rawDrive,
    rawTone,
    rawLevel,
    rawBite,
    rawMode,
    rawOutputGain,
    rawBypass,
    rawLimiter,
    rawChannelMode,
    rawFilterPlacement,
    rawHpfHz,
    rawLpfHz,
    rawWetPolarity,
    rawDelayMs,
    rawGlobalMix
};

constexpr double fallbackSampleRate = 44100.0;
constexpr int fallbackBlockSize = 64;
constexpr float userFilterResonance = 0.70710677f;
constexpr float weightEpsilon = 1.0e-6f;

double usableRate (double rate) noexcept
{
    return std::isfinite (rate) && rate >= 8000.0 ? rate : fallbackSampleRate;
}

// Ramp lengths: floor (rate * T); single-precision constants are widened to double first.
int rampSteps (double rate, double seconds) noexcept { return (int) std::floor (rate * seconds); }

// Filters whose cutoff could otherwise reach Nyquist stay below it.
float belowNyquist (float cutoff, float rate) noexcept { return std::fmin (cutoff, 0.49f * rate); }

// A crossfade weight still matters while its ramp is, or is heading, above zero.
bool isWeightInUse (const dsp::LinearRamp& r) noexcept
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
// the user filter coefficient segments.
struct ConstantControls
{
    float values[32] {};
    const dsp::CoefficientSegment* segments = nullptr;
    int numSegments = 0;

    float get (int k, int) const noexcept { return values[k]; }
    static constexpr bool ramping = false;
};

struct RampedControls
{
    const float* values[32] {};
    const dsp::CoefficientSegment* segments = nullptr;
    int numSegments = 0;

    float get (int k, int i) const noexcept { return values[k][i]; }
    static constexpr bool ramping = true;
};
} // namespace

//==============================================================================
float VornaAudioProcessor::getBiteSaturationScale() const noexcept
{
    const float v = biteSaturationScale.load (std::memory_order_relaxed);
    return std::isfinite (v) ? juce::jlimit (0.0f, 20.0f, v) : 2.5f;
}

float VornaAudioProcessor::getDriveSaturationScale() const noexcept
{
    const float v = driveSaturationScale.load (std::memory_order_relaxed);
    return std::isfinite (v) ? juce::jlimit (0.25f, 20.0f, v) : 7.5f;
}

double VornaAudioProcessor::now() const
{
    return meterClock ? meterClock() : juce::Time::getMillisecondCounterHiRes() / 1000.0;
}

float VornaAudioProcessor::readParameter (int index, float fallback) const noexcept
{
    const auto* p = rawParameterValues[(size_t) index];

    if (p == nullptr)
        return fallback;

    const float v = p->load (std::memory_order_relaxed);
    return std::isfinite (v) ? v : fallback;
}

int VornaAudioProcessor::readChoice (int index, int lastIndex) const noexcept
{
    const float r = std::round (readParameter (index, 0.0f));
    return r < 0.0f ? 0 : (r > (float) lastIndex ? lastIndex : (int) r);
}

bool VornaAudioProcessor::readSwitch (int index) const noexcept
{
    return readParameter (index, 0.0f) > 0.5f;
}

//==============================================================================
void VornaAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    const double rate = usableRate (sampleRate);
    const int blockSize = samplesPerBlock < 1 ? fallbackBlockSize : samplesPerBlock;
    const auto rateF = (float) rate;
    preparedBlockSize.store (0);

    seedSlotBlocksIfNeeded();

    inputMeterPosition.store (0.0f);
    outputMeterPosition.store (0.0f);
    inputPeak.store (0.0f);
    outputPeak.store (0.0f);
    lastDecayTime = now();
    lastBlockTime.store (lastDecayTime);
    preparedSampleRate = rate;

    for (auto* stage : { &modeHighPass, &midPeak, &topLowPass, &toneLowPass, &bitePresence })
        stage->reset();

    const float hpfHz = readParameter (rawHpfHz, 0.0f);
    const float lpfHz = readParameter (rawLpfHz, 20001.0f);
    const float hpfCutoff = belowNyquist (params::clampHpfCutoff (hpfHz), rateF);
    const float lpfCutoff = belowNyquist (params::clampLpfCutoff (lpfHz, rateF), rateF);
    updateUserFilterCoefficients (hpfCutoff, lpfCutoff, true);
    filterUpdateCountdown = 0;
    userFiltersPre.reset();
    userFiltersPost.reset();

    const double single20ms = (double) 0.02f;
    for (auto* r : { &inputGainRamp, &outputGainRamp, &mixRamp, &bypassRamp, &levelRamp, &driveGainRamp,
                     &driveCompRamp, &biteAmountRamp, &biteDriveRamp, &biteNormRamp, &biteMixRamp })
        r->reset (rampSteps (rate, single20ms));

    hpfCutoffRamp.reset (rampSteps (rate, 0.02));
    lpfCutoffRamp.reset (rampSteps (rate, 0.02));
    hpfOnRamp.reset (rampSteps (rate, 0.04));
    lpfOnRamp.reset (rampSteps (rate, 0.02));
    placementRamp.reset (rampSteps (rate, 0.02));

    for (auto* r : { &limiterOnRamp, &releaseCoefRamp, &channelLinkRamp, &delayRamp })
        r->reset (rampSteps (rate, (double) 0.023f));

    polarityRamp.reset (rampSteps (rate, (double) 0.05f));

    // Every target from the current values, then every ramp snapped to it.
    const int mode = readChoice (rawLimiter, 2);
    limiter.prepare (mode, readChoice (rawChannelMode, 1) == 1);
    releaseCoefRamp.setCurrentAndTargetValue (dsp::limiterReleaseCoefficient (mode, rateF));
    channelLinkRamp.setCurrentAndTargetValue (limiter.dualMonoActive ? 1.0f : 0.0f);

    maxDelaySamples = juce::jlimit (0, 8192, (int) std::ceil (rateF * 0.006f));
    phaseDelay.prepare (maxDelaySamples);

    hpfCutoffRamp.setCurrentAndTargetValue (hpfCutoff);
    lpfCutoffRamp.setCurrentAndTargetValue (lpfCutoff);
    setBlockTargets (0, rateF);
    blockInputsKnown = false;
    rampsSettled = false;

    for (auto* r : { &inputGainRamp, &outputGainRamp, &mixRamp, &bypassRamp, &levelRamp, &driveGainRamp,
                     &driveCompRamp, &biteAmountRamp, &biteDriveRamp, &biteNormRamp, &biteMixRamp, &hpfCutoffRamp,
                     &lpfCutoffRamp, &hpfOnRamp, &lpfOnRamp, &placementRamp, &limiterOnRamp, &delayRamp, &polarityRamp })
        r->setCurrentAndTargetValue (r->getTargetValue());

    voicingSampleRate = std::numeric_limits<float>::quiet_NaN();
    voicingTone = std::numeric_limits<float>::quiet_NaN();
    voicingVintage = false;
    updateVoicingFilters (rateF, true);

    controlStorage.assign ((size_t) numControlRows * (size_t) blockSize, 0.0f);
    coefficientSegments.assign ((size_t) blockSize + 1, {});
    dryStorage.assign (2 * (size_t) blockSize, 0.0f);

    preparedBlockSize.store (blockSize);
}

//==============================================================================
void VornaAudioProcessor::updateUserFilterCoefficients (float hpfCutoff, float lpfCutoff, bool force) noexcept
{
    if (force || hpfCutoff != lastHpfCutoff)
    {
        hpfCoefficients = dsp::TptFilter::design (preparedSampleRate, hpfCutoff, userFilterResonance);
        lastHpfCutoff = hpfCutoff;
    }

    if (force || lpfCutoff != lastLpfCutoff)
    {
        lpfCoefficients = dsp::TptFilter::design (preparedSampleRate, lpfCutoff, userFilterResonance);
        lastLpfCutoff = lpfCutoff;
    }
}

void VornaAudioProcessor::updateVoicingFilters (float sampleRate, bool force) noexcept
{
    using Design = juce::dsp::IIR::ArrayCoefficients<float>;

    const float rate = std::isfinite (sampleRate) && sampleRate >= 8000.0f ? sampleRate : (float) fallbackSampleRate;
    const bool rateChanged = std::isnan (voicingSampleRate) || std::abs (voicingSampleRate - rate) > 1.0f;
    const bool rateDiffers = ! (rate == voicingSampleRate);
    const bool vintage = readSwitch (rawMode);
    const float tone = juce::jlimit (0.0f, 10.0f, readParameter (rawTone, 5.0f));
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

    if (force || rateDiffers || vintage != voicingVintage)
        modeHighPass.setCoefficients (Design::makeHighPass (rate, vintage ? 80.0f : 300.0f, 0.7f));

    toneLowPass.setCoefficients (Design::makeLowPass (rate, belowNyquist (300.0f + 870.0f * tone, rate), 0.7f + 0.05f * tone));

    if (force || rateDiffers)
        bitePresence.setCoefficients (Design::makePeakFilter (rate, 2300.0f, 0.7f, std::pow (10.0f, 0.45f)));

    if (force || rateChanged)
        for (auto* stage : { &modeHighPass, &midPeak, &topLowPass, &toneLowPass, &bitePresence })
            stage->reset();

    voicingSampleRate = rate;
    voicingVintage = vintage;
    voicingTone = tone;
}

void VornaAudioProcessor::setBlockTargets (int numChannels, float rate)
{
    bypassRamp.setTargetValue (readSwitch (rawBypass) ? 0.0f : 1.0f);

    const float inputDb = juce::jlimit (-30.0f, 30.0f, readParameter (rawInputGain, 0.0f));
    if (inputDb != cachedInputDb)
    {
        cachedInputDb = inputDb;
        cachedInputGain = dsp::decibelsToGain (inputDb);
    }

    const float outputDb = juce::jlimit (-30.0f, 30.0f, readParameter (rawOutputGain, 0.0f));
    if (outputDb != cachedOutputDb)
    {
        cachedOutputDb = outputDb;
        cachedOutputGain = dsp::decibelsToGain (outputDb);
    }

    inputGainRamp.setTargetValue (cachedInputGain);
    outputGainRamp.setTargetValue (cachedOutputGain);
    mixRamp.setTargetValue (juce::jlimit (0.0f, 100.0f, readParameter (rawGlobalMix, 100.0f)) / 100.0f);

    // Limiter mode, channel mode and the gain hand-over.
    const int mode = readChoice (rawLimiter, 2);
    limiterOnRamp.setTargetValue (mode != 0 ? 1.0f : 0.0f);

    if (mode != limiter.mode)
    {
        limiter.mode = mode;
        releaseCoefRamp.setTargetValue (dsp::limiterReleaseCoefficient (mode, rate));
    }

    const bool dual = numChannels == 2 && readChoice (rawChannelMode, 1) == 1;
    if (numChannels == 2)
        limiter.handOver (dual);
    if (numChannels > 0)
        channelLinkRamp.setTargetValue (dual ? 1.0f : 0.0f);

    // Pedal values, recomputed only when their inputs change.
    const float drive = juce::jlimit (0.0f, 10.0f, readParameter (rawDrive, 5.0f));
    const float bite = juce::jlimit (0.0f, 10.0f, readParameter (rawBite, 5.0f));
    const float levelDb = juce::jlimit (-12.0f, 12.0f, readParameter (rawLevel, 0.0f));
    const float driveScale = getDriveSaturationScale();
    const float biteScale = getBiteSaturationScale();

    if (levelDb != cachedLevelDb)
    {
        cachedLevelDb = levelDb;
        cachedLevelGain = dsp::decibelsToGain (levelDb);
    }

    if (drive != cachedDrive || driveScale != cachedDriveScale)
    {
        cachedDrive = drive;
        cachedDriveScale = driveScale;
        cachedDriveGain = dsp::driveGainFromKnob (drive, driveScale);
        cachedDriveComp = dsp::driveCompensationGain (drive);
    }

    if (bite != cachedBite || biteScale != cachedBiteScale)
    {
        cachedBite = bite;
        cachedBiteScale = biteScale;
        cachedBiteAmount = dsp::biteAmountFromKnob (bite);
        cachedBiteDrive = dsp::biteDriveFromAmount (cachedBiteAmount, biteScale);
        cachedBiteNorm = dsp::biteNormFromDrive (cachedBiteDrive);
        cachedBiteMix = dsp::biteMixFromAmount (cachedBiteAmount, biteScale);
    }

    levelRamp.setTargetValue (cachedLevelGain);
    driveGainRamp.setTargetValue (cachedDriveGain);
    driveCompRamp.setTargetValue (cachedDriveComp);
    biteAmountRamp.setTargetValue (cachedBiteAmount);
    biteDriveRamp.setTargetValue (cachedBiteDrive);
    biteNormRamp.setTargetValue (cachedBiteNorm);
    biteMixRamp.setTargetValue (cachedBiteMix);

    if (numChannels > 0)
        updateVoicingFilters (rate, false);

    placementRamp.setTargetValue (readChoice (rawFilterPlacement, 1) != 0 ? 1.0f : 0.0f);
    polarityRamp.setTargetValue (readSwitch (rawWetPolarity) ? -1.0f : 1.0f);

    // User filter cutoffs follow the parameter only while the filter is on.
    const float hpfHz = readParameter (rawHpfHz, 0.0f);
    const float lpfHz = readParameter (rawLpfHz, 20001.0f);
    const bool hpfActive = params::isHpfActive (hpfHz);
    const bool lpfActive = params::isLpfActive (lpfHz);

    if (hpfActive)
    {
        const float c = belowNyquist (params::clampHpfCutoff (hpfHz), rate);
        if (c != hpfCutoffRamp.getTargetValue())
            filterUpdateCountdown = 0;
        hpfCutoffRamp.setTargetValue (c);
    }

    if (lpfActive)
    {
        const float c = belowNyquist (params::clampLpfCutoff (lpfHz, rate), rate);
        if (c != lpfCutoffRamp.getTargetValue())
            filterUpdateCountdown = 0;
        lpfCutoffRamp.setTargetValue (c);
    }

    hpfOnRamp.setTargetValue (hpfActive ? 1.0f : 0.0f);
    lpfOnRamp.setTargetValue (lpfActive ? 1.0f : 0.0f);

    delayRamp.setTargetValue (delayInSamples (readParameter (rawDelayMs, 0.0f), rate, maxDelaySamples));
    limiter.active = isWeightInUse (limiterOnRamp);
}

bool VornaAudioProcessor::anyRampMoving (int numChannels) const noexcept
{
    for (auto* r : { &inputGainRamp, &outputGainRamp, &mixRamp, &bypassRamp, &levelRamp, &driveGainRamp,
                     &driveCompRamp, &biteAmountRamp, &biteDriveRamp, &biteNormRamp, &biteMixRamp, &hpfCutoffRamp,
                     &lpfCutoffRamp, &hpfOnRamp, &lpfOnRamp, &placementRamp, &limiterOnRamp, &releaseCoefRamp,
                     &delayRamp, &polarityRamp })
        if (r->isSmoothing())
            return true;

    // The channel link only moves, and only matters, when two channels are processed.
    return numChannels == 2 && channelLinkRamp.isSmoothing();
}

bool VornaAudioProcessor::blockInputsChanged (int numChannels, float rate) noexcept
{
    auto bitsOf = [] (float v) {
        std::uint32_t b;
        std::memcpy (&b, &v, sizeof (b));
        return b;
    };

    std::array<std::uint32_t, numParameters + 4> inputs;

    // A missing parameter reads as its default, as a NaN value does; one NaN pattern stands for both.
    for (size_t i = 0; i < (size_t) numParameters; ++i)
        inputs[i] = rawParameterValues[i] != nullptr ? bitsOf (rawParameterValues[i]->load (std::memory_order_relaxed))
                                                     : 0x7fc00000u;

    inputs[numParameters] = bitsOf (biteSaturationScale.load (std::memory_order_relaxed));
    inputs[numParameters + 1] = bitsOf (driveSaturationScale.load (std::memory_order_relaxed));
    inputs[numParameters + 2] = bitsOf (rate);
    inputs[numParameters + 3] = (std::uint32_t) numChannels;

    const bool changed = ! blockInputsKnown || inputs != lastBlockInputs;
    lastBlockInputs = inputs;
    blockInputsKnown = true;
    return changed;
}

//==============================================================================
void VornaAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const int prepared = preparedBlockSize.load();
    const int numSamples = buffer.getNumSamples();

    if (prepared < 1 || numSamples < 1 || buffer.getNumChannels() < 1)
    {
        buffer.clear();
        return;
    }

    juce::ScopedNoDenormals noDenormals;

    const int numChannels = juce::jmin (buffer.getNumChannels(), 2);
    const double rate = usableRate (getSampleRate());
    float* const* channels = buffer.getArrayOfWritePointers();

    if (numSamples <= prepared)
    {
        processPiece (buffer, numChannels, rate);
        return;
    }

    // Over-long blocks run as consecutive pieces of the prepared size over the host's own memory.
    for (int start = 0; start < numSamples; start += prepared)
    {
        float* piece[2] = { channels[0] + start, numChannels == 2 ? channels[1] + start : nullptr };
        juce::AudioBuffer<float> view (piece, numChannels, juce::jmin (prepared, numSamples - start));
        processPiece (view, numChannels, rate);
    }
}

void VornaAudioProcessor::processPiece (juce::AudioBuffer<float>& buffer, int numChannels, double rate)
{
    const int n = buffer.getNumSamples();
    bool playing = true;

    if (auto* playHead = getPlayHead())
        if (const auto position = playHead->getPosition())
            playing = position->getIsPlaying() || position->getIsRecording();

    transportActive.store (playing, std::memory_order_relaxed);

    if (stateSwapActive.load())
    {
        processSwapPath (buffer, numChannels);
        return;
    }

    const auto rateF = (float) rate;

    // Unchanged inputs give the same targets, so only the limiter's activity, which follows its ramp, is renewed.
    if (blockInputsChanged (numChannels, rateF))
    {
        setBlockTargets (numChannels, rateF);
        rampsSettled = false;
    }
    else
    {
        limiter.active = isWeightInUse (limiterOnRamp);
    }

    float* const* wet = buffer.getArrayOfWritePointers();
    const int stride = preparedBlockSize.load();
    float* dry[2] = { dryStorage.data(), dryStorage.data() + stride };
    float inputPeakOfBlock = 0.0f, outputPeakOfBlock = 0.0f;

    Ramp* const ramps[numControls] = { &inputGainRamp, &outputGainRamp, &mixRamp, &bypassRamp, &levelRamp,
                                       &driveGainRamp, &driveCompRamp, &biteAmountRamp, &biteDriveRamp, &biteNormRamp,
                                       &biteMixRamp, &hpfOnRamp, &lpfOnRamp, &placementRamp, &limiterOnRamp,
                                       &releaseCoefRamp, &channelLinkRamp, &delayRamp, &polarityRamp };

    auto run = [&] (const auto& controls) {
        if (numChannels == 2)
            runChain<2> (wet, dry, n, controls, inputPeakOfBlock, outputPeakOfBlock);
        else
            runChain<1> (wet, dry, n, controls, inputPeakOfBlock, outputPeakOfBlock);
    };

    rampsSettled = rampsSettled || ! anyRampMoving (numChannels);

    if (rampsSettled)
    {
        ConstantControls controls;

        for (int k = 0; k < numControls; ++k)
            controls.values[k] = ramps[k]->getCurrentValue();

        if (numChannels < 2)
            controls.values[ctlChannelLink] = 1.0f;

        updateUserFilterCoefficients (hpfCutoffRamp.getCurrentValue(), lpfCutoffRamp.getCurrentValue(), false);
        coefficientSegments[0] = { 0, hpfCoefficients, lpfCoefficients };
        controls.segments = coefficientSegments.data();
        controls.numSegments = 1;
        run (controls);
    }
    else
    {
        RampedControls controls;
        float* storage = controlStorage.data();
        auto row = [storage, stride] (int k) { return storage + (size_t) k * (size_t) stride; };

        for (int k = 0; k < numControls; ++k)
        {
            controls.values[k] = row (k);

            if (k == ctlChannelLink && numChannels < 2)
                std::fill (row (k), row (k) + n, 1.0f);
            else
                ramps[k]->fill (row (k), n);
        }

        // Coefficients follow a moving cutoff every 32 samples, and once more on the sample where its ramp ends.
        auto lastStepIn = [n] (const Ramp& r) { return r.isSmoothing() && r.getRemainingSteps() <= n ? r.getRemainingSteps() - 1 : -1; };
        const int hpfEnds = lastStepIn (hpfCutoffRamp);
        const int lpfEnds = lastStepIn (lpfCutoffRamp);
        const float* hpfCutoffs = row (rowHpfCutoff);
        const float* lpfCutoffs = row (rowLpfCutoff);
        hpfCutoffRamp.fill (row (rowHpfCutoff), n);
        lpfCutoffRamp.fill (row (rowLpfCutoff), n);

        auto* segments = coefficientSegments.data();
        segments[0] = { 0, hpfCoefficients, lpfCoefficients };
        int numSegments = 1;

        // Straight from one update to the next: the countdown running out or a ramp ending, whichever comes first.
        auto endFrom = [] (int end, int from) { return end >= from ? end : std::numeric_limits<int>::max(); };

        for (int i = 0;;)
        {
            const int next = std::min ({ i + filterUpdateCountdown, endFrom (hpfEnds, i), endFrom (lpfEnds, i) });

            if (next >= n)
            {
                filterUpdateCountdown -= n - i;
                break;
            }

            const bool finished = next == hpfEnds || next == lpfEnds;
            updateUserFilterCoefficients (hpfCutoffs[next], lpfCutoffs[next], finished);
            filterUpdateCountdown = userFilterCadence - 1;
            numSegments = next == 0 ? 0 : numSegments;
            segments[numSegments++] = { next, hpfCoefficients, lpfCoefficients };
            i = next + 1;
        }

        controls.segments = segments;
        controls.numSegments = numSegments;
        run (controls);
    }

    if (! limiter.active)
    {
        limiterOnRamp.skip (n);
        releaseCoefRamp.skip (n);
    }

    limiter.endBlock();

    // Recursive state that an overflowing sample made non-finite would otherwise poison every later block.
    userFiltersPre.resetNonFiniteState();
    userFiltersPost.resetNonFiniteState();
    for (auto* stage : { &modeHighPass, &midPeak, &topLowPass, &toneLowPass, &bitePresence })
        stage->resetIfNonFinite();

    finishBlock (rate, n, inputPeakOfBlock, outputPeakOfBlock);
}

template <int NumChannels, typename Controls>
void VornaAudioProcessor::runChain (float* const* out, float* const* dry, int n, const Controls& controls,
                                    float& blockInputPeak, float& blockOutputPeak) noexcept
{
    // A local copy: the compiler then knows that writing samples cannot change a control value.
    const Controls k = controls;
    float* const* wet = out;
    auto control = [&k] (int index) { return [&k, index] (int i) { return k.get (index, i); }; };

    // Dry copy with non-finite samples as 0, then the input gain.
    for (int c = 0; c < NumChannels; ++c)
    {
        float peak = blockInputPeak;

        for (int i = 0; i < n; ++i)
        {
            float x = out[c][i];
            x = std::isfinite (x) ? x : 0.0f;
            dry[c][i] = x;
            const float s = x * k.get (ctlInputGain, i);
            const float a = std::abs (s);
            peak = (a > peak && a <= FLT_MAX) ? a : peak;
            wet[c][i] = s;
        }

        blockInputPeak = peak;
    }

    if (Controls::ramping || 1.0f - k.get (ctlPlacement, 0) > weightEpsilon)
        userFiltersPre.process<NumChannels> (wet, n, k.segments, k.numSegments, control (ctlHpfOn), control (ctlLpfOn),
                                             [&k] (int i) { return 1.0f - k.get (ctlPlacement, i); });

    modeHighPass.process<NumChannels> (wet, n);

    for (int c = 0; c < NumChannels; ++c)
    {
        float* w = wet[c];
        for (int i = 0; i < n; ++i)
            w[i] = dsp::fastTanh (w[i] * k.get (ctlDriveGain, i));
    }

    midPeak.process<NumChannels> (wet, n);
    topLowPass.process<NumChannels> (wet, n);
    toneLowPass.process<NumChannels> (wet, n);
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
                wet[c][i] = s + (dsp::biteClipShape (s * drive) * norm - s) * mix;
            }
        }
    }

    for (int c = 0; c < NumChannels; ++c)
    {
        float* w = wet[c];
        for (int i = 0; i < n; ++i)
            w[i] = w[i] * k.get (ctlLevel, i) * k.get (ctlDriveComp, i) * dsp::pedalTrim;
    }

    if (Controls::ramping || k.get (ctlPlacement, 0) > weightEpsilon)
        userFiltersPost.process<NumChannels> (wet, n, k.segments, k.numSegments, control (ctlHpfOn), control (ctlLpfOn),
                                              control (ctlPlacement));

    for (int c = 0; c < NumChannels; ++c)
    {
        float* w = wet[c];
        for (int i = 0; i < n; ++i)
            w[i] *= k.get (ctlOutputGain, i);
    }

    limiter.process<NumChannels> (wet, n, control (ctlReleaseCoef), control (ctlChannelLink), control (ctlLimiterOn));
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

void VornaAudioProcessor::processSwapPath (juce::AudioBuffer<float>& buffer, int numChannels)
{
    const float raw = rawParameterValues[rawInputGain] != nullptr ? rawParameterValues[rawInputGain]->load() : 0.0f;
    const float g = dsp::decibelsToGain (raw);
    float inPeak = 0.0f, outPeak = 0.0f;

    for (int c = 0; c < numChannels; ++c)
    {
        float* data = buffer.getWritePointer (c);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const float x = std::isfinite (data[i]) ? data[i] : 0.0f;
            data[i] = x;
            const float a = std::abs (g * x);
            inPeak = (a > inPeak && a <= FLT_MAX) ? a : inPeak;
            outPeak = std::fmax (outPeak, std::abs (x));
        }
    }

    finishBlock (usableRate (getSampleRate()), buffer.getNumSamples(), inPeak, outPeak);
}

//==============================================================================
void VornaAudioProcessor::finishBlock (double rate, int numSamples, float blockInputPeak, float blockOutputPeak) noexcept
{
    const float c = meterBallistics.blockDecayCoefficient (rate, numSamples);
    dsp::MeterBallistics::updateMeterPeak (inputPeak, inputMeterPosition, blockInputPeak, c, 0.0f);
    dsp::MeterBallistics::updateMeterPeak (outputPeak, outputMeterPosition, blockOutputPeak, c, 0.0f);
    lastBlockTime.store (now(), std::memory_order_relaxed);
}

void VornaAudioProcessor::decayMetersWhenIdle()
{
    const double t = now();
    const double idle = t - lastBlockTime.load (std::memory_order_relaxed);

    if (idle >= 0.2)
        transportActive.store (false, std::memory_order_relaxed);

    if (idle < 0.05)
    {
        lastDecayTime = t;
        return;
    }

    const double dt = lastDecayTime > 0.0 ? t - lastDecayTime : 1.0 / 60.0;
    lastDecayTime = t;
    const float g = dsp::MeterBallistics::idleDecayFactor (dt);
    const float in = inputPeak.load (std::memory_order_relaxed) * g;
    const float out = outputPeak.load (std::memory_order_relaxed) * g;

    if (in < 1.0e-5f && out < 1.0e-5f)
    {
        for (auto* v : { &inputPeak, &outputPeak, &inputMeterPosition, &outputMeterPosition })
            v->store (0.0f, std::memory_order_relaxed);

        return;
    }

    inputPeak.store (in, std::memory_order_relaxed);
    outputPeak.store (out, std::memory_order_relaxed);
    inputMeterPosition.store (dsp::MeterBallistics::positionFromPeak (in), std::memory_order_relaxed);
    outputMeterPosition.store (dsp::MeterBallistics::positionFromPeak (out), std::memory_order_relaxed);
}

void VornaAudioProcessor::timerCallback()
{
    decayMetersWhenIdle();
}
