// The processor's audio half: preparation, the chain's settings per block, and the meters.

#include "processor/VornaAudioProcessor.h"

#include <atomic>
#include <cfloat>
#include <limits>

using namespace nolSig;

namespace raw = params::raw;

//==============================================================================
float VornaAudioProcessor::getBiteSaturationScale() const noexcept
{
    return dsp::SignalChain::usableBiteScale (biteSaturationScale.load (std::memory_order_relaxed));
}

float VornaAudioProcessor::getDriveSaturationScale() const noexcept
{
    return dsp::SignalChain::usableDriveScale (driveSaturationScale.load (std::memory_order_relaxed));
}

double VornaAudioProcessor::now() const
{
    return meterClock ? meterClock() : juce::Time::getMillisecondCounterHiRes() / 1000.0;
}

// A missing parameter reads as NaN, which the chain takes as the default.
dsp::ChainSettings VornaAudioProcessor::readChainSettings() const noexcept
{
    auto read = [this] (int index) {
        const auto* p = rawParameterValues[(size_t) index];
        return p != nullptr ? p->load (std::memory_order_relaxed) : std::numeric_limits<float>::quiet_NaN();
    };

    dsp::ChainSettings s;
    s.inputGainDb = read (raw::inputGain);
    s.drive = read (raw::drive);
    s.tone = read (raw::tone);
    s.levelDb = read (raw::level);
    s.bite = read (raw::bite);
    s.vintageMode = read (raw::mode);
    s.outputGainDb = read (raw::outputGain);
    s.bypass = read (raw::bypass);
    s.limiterMode = read (raw::limiter);
    s.channelMode = read (raw::channelMode);
    s.filterPlacement = read (raw::placement);
    s.hpfHz = read (raw::hpfHz);
    s.lpfHz = read (raw::lpfHz);
    s.wetPolarity = read (raw::polarity);
    s.delayMs = read (raw::delayMs);
    s.mixPercent = read (raw::globalMix);
    s.biteSaturationScale = biteSaturationScale.load (std::memory_order_relaxed);
    s.driveSaturationScale = driveSaturationScale.load (std::memory_order_relaxed);
    return s;
}

//==============================================================================
void VornaAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    preparedBlockSize.store (0);

    slotBank.seedSlotBlocksIfNeeded();

    clearMeters();
    const double t = now();
    lastDecayTime.store (t);
    lastBlockTime.store (t);

    chainStateSwapCount = slotBank.getStateSwapCount();
    chain.prepare (sampleRate, samplesPerBlock, readChainSettings());
    preparedBlockSize.store (chain.getMaximumBlockSize());
}

// Hosts call this when they stop or seek (the VST3 wrapper on setProcessing (false)), possibly on the audio
// thread: what was playing must not come back when they start again.
void VornaAudioProcessor::reset()
{
    chain.reset();
    clearMeters();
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
    const double rate = dsp::SignalChain::usableRate (getSampleRate());
    float* const* channels = buffer.getArrayOfWritePointers();

    if (numSamples <= prepared)
    {
        processPiece (buffer, numChannels, rate);
        return;
    }

    // Over-long blocks run as consecutive pieces of the prepared size over the host's own memory, each with
    // its own transport look and meter update.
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
    float* const* channels = buffer.getArrayOfWritePointers();

    // While a state is applied the parameters may be half old, half new: the block keeps the settings the chain
    // already holds, and a later block crossfades to the new state. A swap that begins while the values are read
    // discards them too. The swap count is read first: a swap that completes after it is taken as a move of the
    // controls, which ramps.
    const auto swapCount = slotBank.getStateSwapCount();

    if (! slotBank.isStateSwapActive())
    {
        const auto settings = readChainSettings();
        std::atomic_thread_fence (std::memory_order_acquire);

        if (! slotBank.isStateSwapActive())
        {
            chain.setSettings (settings, swapCount != chainStateSwapCount);
            chainStateSwapCount = swapCount;
        }
    }

    finishBlock (rate, n, chain.process (channels, numChannels, n, rate));
}

//==============================================================================
void VornaAudioProcessor::finishBlock (double rate, int numSamples, dsp::SignalChain::Peaks peaks) noexcept
{
    const float c = meterBallistics.blockDecayCoefficient (rate, numSamples);
    dsp::MeterBallistics::updateMeterPeak (inputPeak, inputMeterPosition, peaks.input, c, 0.0f);
    dsp::MeterBallistics::updateMeterPeak (outputPeak, outputMeterPosition, peaks.output, c, 0.0f);
    lastBlockTime.store (now(), std::memory_order_relaxed);
}

void VornaAudioProcessor::clearMeters() noexcept
{
    for (auto* v : { &inputPeak, &outputPeak, &inputMeterPosition, &outputMeterPosition })
        v->store (0.0f, std::memory_order_relaxed);
}

void VornaAudioProcessor::decayMetersWhenIdle()
{
    const double t = now();
    const double idle = t - lastBlockTime.load (std::memory_order_relaxed);

    if (idle >= 0.2)
        transportActive.store (false, std::memory_order_relaxed);

    const double previous = lastDecayTime.exchange (t);

    if (idle < 0.05)
        return;

    const double dt = previous > 0.0 ? t - previous : 1.0 / 60.0;
    const float g = dsp::MeterBallistics::idleDecayFactor (dt);
    const float in = inputPeak.load (std::memory_order_relaxed) * g;
    const float out = outputPeak.load (std::memory_order_relaxed) * g;

    if (in < 1.0e-5f && out < 1.0e-5f)
    {
        clearMeters();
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
