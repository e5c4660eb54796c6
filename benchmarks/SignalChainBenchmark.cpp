// Cost of the signal chain alone per stereo frame (no processor, no home folder, no timers), with every stage
// active: at rest, with every setting moving between two values so that every ramp is in flight, with only Tone
// turning (its filter's corner ramps, coefficients every 32 samples), and crossfading from one state to another
// without end (two chains run): a new jump as soon as a crossfade ends, or a jump with every block, each waiting
// for the running crossfade (crossfades back to back, some starting inside a block), and the filter placement
// switched by automation as soon as the last switch is done (settling and crossfading back to back).

#include "processor/dsp/CrossfadingChain.h"
#include "processor/dsp/SignalChain.h"

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>

namespace
{
nolSig::dsp::ChainSettings allActive()
{
    nolSig::dsp::ChainSettings s;
    s.inputGainDb = 3.0f;
    s.drive = 6.0f;
    s.tone = 4.0f;
    s.levelDb = -2.0f;
    s.bite = 7.0f;
    s.outputGainDb = -1.0f;
    s.limiterMode = 1.0f;
    s.hpfHz = 120.0f;
    s.lpfHz = 9000.0f;
    s.delayMs = 2.5f;
    s.mixPercent = 80.0f;
    return s;
}

nolSig::dsp::ChainSettings allActiveOther()
{
    nolSig::dsp::ChainSettings s;
    s.inputGainDb = -3.0f;
    s.drive = 3.0f;
    s.tone = 7.0f;
    s.levelDb = 2.0f;
    s.bite = 4.0f;
    s.vintageMode = 1.0f;
    s.outputGainDb = 1.0f;
    s.limiterMode = 2.0f;
    s.channelMode = 1.0f;
    s.filterPlacement = 1.0f;
    s.hpfHz = 300.0f;
    s.lpfHz = 5000.0f;
    s.wetPolarity = 1.0f;
    s.delayMs = 4.0f;
    s.mixPercent = 60.0f;
    return s;
}

enum class Moving
{
    nothing,
    everything,
    tone
};

void runChain (benchmark::State& state, Moving moving)
{
    const double sampleRate = (double) state.range (0);
    const int blockSize = (int) state.range (1);
    const auto settings = allActive();
    auto other = allActiveOther();

    if (moving == Moving::tone)
    {
        other = settings;
        other.tone = 10.0f - settings.tone;
    }

    nolSig::dsp::SignalChain chain;
    chain.prepare (sampleRate, blockSize, settings);

    // Noise at -12 dBFS, copied in before every block (the copy is part of the measured cost).
    std::vector<float> source (2 * (size_t) blockSize), buffer (2 * (size_t) blockSize);
    juce::Random random (1);
    for (auto& v : source)
        v = random.nextFloat() * 0.5f - 0.25f;

    float* channels[2] = { buffer.data(), buffer.data() + blockSize };
    bool flip = false;

    for (auto _ : state)
    {
        std::copy (source.begin(), source.end(), buffer.begin());

        if (moving != Moving::nothing)
            flip = ! flip;

        chain.setSettings (flip ? other : settings);
        benchmark::DoNotOptimize (chain.process (channels, 2, blockSize, sampleRate));
        benchmark::ClobberMemory();
    }

    const double frames = (double) state.iterations() * blockSize;
    state.counters["ns_per_frame"] = benchmark::Counter (frames * 1.0e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["realtime_factor"] = benchmark::Counter (frames / sampleRate, benchmark::Counter::kIsRate);
}

// Jumps between the two states, or (filtersOnly) automation switching the filter placement.
void runCrossfading (benchmark::State& state, bool jumpEveryBlock, bool filtersOnly = false)
{
    const double sampleRate = (double) state.range (0);
    const int blockSize = (int) state.range (1);
    auto otherPlacement = allActive();
    otherPlacement.filterPlacement = 1.0f;
    const nolSig::dsp::ChainSettings settings[] = { allActive(), filtersOnly ? otherPlacement : allActiveOther() };

    nolSig::dsp::CrossfadingChain chain;
    chain.prepare (sampleRate, blockSize, settings[0]);

    std::vector<float> source (2 * (size_t) blockSize), buffer (2 * (size_t) blockSize);
    juce::Random random (1);
    for (auto& v : source)
        v = random.nextFloat() * 0.5f - 0.25f;

    float* channels[2] = { buffer.data(), buffer.data() + blockSize };
    int which = 0;

    for (auto _ : state)
    {
        std::copy (source.begin(), source.end(), buffer.begin());

        if (jumpEveryBlock || ! chain.isCrossfading())
        {
            which = 1 - which;
            chain.setSettings (settings[which], ! filtersOnly);
        }

        benchmark::DoNotOptimize (chain.process (channels, 2, blockSize, sampleRate));
        benchmark::ClobberMemory();
    }

    const double frames = (double) state.iterations() * blockSize;
    state.counters["ns_per_frame"] = benchmark::Counter (frames * 1.0e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["realtime_factor"] = benchmark::Counter (frames / sampleRate, benchmark::Counter::kIsRate);
}

void signalChainAtRest (benchmark::State& state) { runChain (state, Moving::nothing); }
void signalChainRamping (benchmark::State& state) { runChain (state, Moving::everything); }
void signalChainToneTurning (benchmark::State& state) { runChain (state, Moving::tone); }
void signalChainCrossfading (benchmark::State& state) { runCrossfading (state, false); }
void signalChainJumpingEveryBlock (benchmark::State& state) { runCrossfading (state, true); }
void signalChainSwitchingPlacement (benchmark::State& state) { runCrossfading (state, false, true); }
} // namespace

BENCHMARK (signalChainAtRest)->ArgsProduct ({ { 44100, 48000, 96000 }, { 32, 64, 256, 1024 } })->Unit (benchmark::kMicrosecond);
BENCHMARK (signalChainRamping)->ArgsProduct ({ { 44100, 48000, 96000 }, { 32, 64, 256, 1024 } })->Unit (benchmark::kMicrosecond);
BENCHMARK (signalChainToneTurning)->ArgsProduct ({ { 44100, 48000, 96000 }, { 32, 64, 256, 1024 } })->Unit (benchmark::kMicrosecond);
BENCHMARK (signalChainCrossfading)->ArgsProduct ({ { 44100, 48000, 96000 }, { 32, 64, 256, 1024 } })->Unit (benchmark::kMicrosecond);
BENCHMARK (signalChainJumpingEveryBlock)->ArgsProduct ({ { 44100, 48000, 96000 }, { 32, 64, 256, 1024 } })->Unit (benchmark::kMicrosecond);
BENCHMARK (signalChainSwitchingPlacement)->ArgsProduct ({ { 44100, 48000, 96000 }, { 32, 64, 256, 1024 } })->Unit (benchmark::kMicrosecond);
