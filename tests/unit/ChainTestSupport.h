#pragma once

#include "processor/VornaAudioProcessor.h"

#include <array>
#include <cmath>
#include <vector>

// Helpers shared by the signal chain tests: raw settings, a prepared processor and test signals.
namespace chainTest
{
using RawSettings = std::array<float, VornaAudioProcessor::numParameters>;

// Index of each parameter in `rawParameterValues`.
enum Raw
{
    inputGain,
    drive,
    tone,
    level,
    bite,
    mode,
    outputGain,
    bypass,
    limiter,
    channelMode,
    placement,
    hpfHz,
    lpfHz,
    polarity,
    delayMs,
    globalMix
};

inline RawSettings defaults()
{
    return { 0.0f, 5.0f, 5.0f, 0.0f, 5.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 20001.0f, 0.0f, 0.0f, 100.0f };
}

inline void applySettings (VornaAudioProcessor& p, const RawSettings& s)
{
    for (size_t i = 0; i < s.size(); ++i)
        p.rawParameterValues[i]->store (s[i]);
}

inline void prepare (VornaAudioProcessor& p, double rate, int blockSize, int channels = 2)
{
    p.setPlayConfigDetails (channels, channels, rate, blockSize);
    p.prepareToPlay (rate, blockSize);
}

// Sine plus noise, different on each channel, with a few peaks above full scale.
inline std::vector<std::vector<float>> makeSignal (int channels, int length, double rate, unsigned seed = 7)
{
    std::vector<std::vector<float>> out ((size_t) channels, std::vector<float> ((size_t) length));
    unsigned state = seed;

    for (int c = 0; c < channels; ++c)
    {
        for (int i = 0; i < length; ++i)
        {
            state = state * 1664525u + 1013904223u;
            const float noise = (float) ((state >> 8) & 0xffff) / 65536.0f - 0.5f;
            const double f = c == 0 ? 220.0 : 1234.0;
            out[(size_t) c][(size_t) i] = (float) (0.4 * std::sin (2.0 * 3.141592653589793 * f * i / rate)) + 0.15f * noise;
        }

        for (int i = length / 7; i < length; i += length / 5)
            out[(size_t) c][(size_t) i] = c == 0 ? 2.5f : -1.8f;
    }

    return out;
}

// Processes `signal` in place in host blocks of the given sizes, cycling through them.
inline void processInBlocks (VornaAudioProcessor& p, std::vector<std::vector<float>>& signal, int start, int length,
                             const std::vector<int>& blockSizes, size_t& nextBlock)
{
    juce::MidiBuffer midi;

    for (int done = 0; done < length;)
    {
        const int n = std::min (blockSizes[nextBlock++ % blockSizes.size()], length - done);
        float* pointers[2] = { signal[0].data() + start + done, signal.size() > 1 ? signal[1].data() + start + done : nullptr };
        juce::AudioBuffer<float> view (pointers, (int) signal.size(), n);
        p.processBlock (view, midi);
        done += n;
    }
}
} // namespace chainTest
