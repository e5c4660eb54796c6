// Cost of processBlock per stereo frame, printed as ns per frame and real-time factor, with every stage active:
// at rest, and with every parameter moving between two settings so that every ramp is in flight.

#include "processor/VornaAudioProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
// Raw values in the order of `rawParameterValues`: input, drive, tone, level, bite, mode, output, bypass,
// limiter, channel mode, placement, hpf, lpf, polarity, delay, mix.
using Setting = std::array<float, VornaAudioProcessor::numParameters>;
constexpr Setting allActive { 3.0f, 6.0f, 4.0f, -2.0f, 7.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 120.0f, 9000.0f, 0.0f, 2.5f, 80.0f };
constexpr Setting allActiveOther { -3.0f, 3.0f, 7.0f, 2.0f, 4.0f, 1.0f, 1.0f, 0.0f, 2.0f, 1.0f, 1.0f, 300.0f, 5000.0f, 1.0f, 4.0f, 60.0f };

void apply (VornaAudioProcessor& processor, const Setting& setting)
{
    for (size_t i = 0; i < setting.size(); ++i)
        processor.rawParameterValues[i]->store (setting[i]);
}

void runProcessBlock (benchmark::State& state, bool ramping)
{
    juce::ScopedJuceInitialiser_GUI juceRuntime;
    const double sampleRate = (double) state.range (0);
    const int blockSize = (int) state.range (1);

    VornaAudioProcessor processor;
    apply (processor, allActive);
    processor.setPlayConfigDetails (2, 2, sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    // Noise at -12 dBFS, copied in before every block (the copy is part of the measured cost).
    juce::AudioBuffer<float> source (2, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    juce::Random random (1);
    bool other = false;

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            source.setSample (ch, i, random.nextFloat() * 0.5f - 0.25f);

    for (auto _ : state)
    {
        for (int ch = 0; ch < 2; ++ch)
            buffer.copyFrom (ch, 0, source, ch, 0, blockSize);

        if (ramping)
        {
            other = ! other;
            apply (processor, other ? allActiveOther : allActive);
        }

        processor.processBlock (buffer, midi);
        benchmark::ClobberMemory();
    }

    const double frames = (double) state.iterations() * blockSize;
    state.counters["ns_per_frame"] = benchmark::Counter (frames * 1.0e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["realtime_factor"] = benchmark::Counter (frames / sampleRate, benchmark::Counter::kIsRate);
    processor.releaseResources();
}

void processBlockAtRest (benchmark::State& state) { runProcessBlock (state, false); }
void processBlockRamping (benchmark::State& state) { runProcessBlock (state, true); }
} // namespace

BENCHMARK (processBlockAtRest)->ArgsProduct ({ { 44100, 48000, 96000 }, { 32, 64, 256, 1024 } })->Unit (benchmark::kMicrosecond);
BENCHMARK (processBlockRamping)->ArgsProduct ({ { 44100, 48000, 96000 }, { 32, 64, 256, 1024 } })->Unit (benchmark::kMicrosecond);

BENCHMARK_MAIN();
