// Cost of processBlock per stereo frame, printed as ns per frame and real-time factor.

#include "processor/VornaAudioProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
void processBlockAtRest (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juceRuntime;
    const double sampleRate = (double) state.range (0);
    const int blockSize = (int) state.range (1);

    VornaAudioProcessor processor;
    processor.setPlayConfigDetails (2, 2, sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    juce::Random random (1);

    for (auto _ : state)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (ch, i, random.nextFloat() * 0.5f - 0.25f);

        processor.processBlock (buffer, midi);
        benchmark::ClobberMemory();
    }

    const double frames = (double) state.iterations() * blockSize;
    state.counters["ns_per_frame"] = benchmark::Counter (frames * 1.0e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["realtime_factor"] = benchmark::Counter (frames / sampleRate, benchmark::Counter::kIsRate);
    processor.releaseResources();
}
} // namespace

BENCHMARK (processBlockAtRest)->ArgsProduct ({ { 44100, 48000, 96000 }, { 32, 64, 256, 1024 } })->Unit (benchmark::kMicrosecond);

BENCHMARK_MAIN();
