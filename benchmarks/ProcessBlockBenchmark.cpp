// Cost of the whole processor's processBlock per stereo frame, as a host calls it, printed as ns per frame and
// real-time factor, with every stage active: at rest, and with every parameter moving between two settings so
// that every ramp is in flight. It uses only the processor's public operations, so benchmarks/compare.sh can
// build this one source against an older tree too.

#include "processor/VornaAudioProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
// Raw values of: input, drive, tone, level, bite, mode, output, bypass, limiter, channel mode, placement, hpf,
// lpf, polarity, delay, mix.
constexpr const char* settingIds[] = { "inputGain", "vornaDrive", "vornaTone", "vornaLevel", "vornaBite", "vornaMode",
                                       "outputGain", "bypassOn", "limiterButton", "channelMode", "filterButton",
                                       "hpfHz", "lpfHz", "wetPolarity", "msDelayForPhase", "globalMix" };
using Setting = std::array<float, 16>;
using RawValues = std::array<std::atomic<float>*, 16>;
constexpr Setting allActive { 3.0f, 6.0f, 4.0f, -2.0f, 7.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 120.0f, 9000.0f, 0.0f, 2.5f, 80.0f };
constexpr Setting allActiveOther { -3.0f, 3.0f, 7.0f, 2.0f, 4.0f, 1.0f, 1.0f, 0.0f, 2.0f, 1.0f, 1.0f, 300.0f, 5000.0f, 1.0f, 4.0f, 60.0f };

// The live values the audio thread reads, written directly as a host's automation would leave them.
RawValues rawValuesOf (VornaAudioProcessor& processor)
{
    RawValues values {};

    for (size_t i = 0; i < values.size(); ++i)
        values[i] = processor.getParameterState().getRawParameterValue (settingIds[i]);

    return values;
}

void apply (const RawValues& values, const Setting& setting)
{
    for (size_t i = 0; i < setting.size(); ++i)
        values[i]->store (setting[i]);
}

void runProcessBlock (benchmark::State& state, bool ramping)
{
    juce::ScopedJuceInitialiser_GUI juceRuntime;
    const double sampleRate = (double) state.range (0);
    const int blockSize = (int) state.range (1);

    VornaAudioProcessor processor;
    const auto raw = rawValuesOf (processor);
    apply (raw, allActive);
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
            apply (raw, other ? allActiveOther : allActive);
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
