#pragma once

#include "processor/dsp/SignalChain.h"
#include "processor/params/ParameterTable.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>
#include <cmath>
#include <limits>
#include <vector>

// Helpers shared by the signal chain tests: raw settings, a signal chain alone (no processor, no home folder, no
// timers) and test signals.
namespace chainTest
{
using RawSettings = std::array<float, nolSig::params::numParameters>;

// Index of each parameter in a RawSettings: the raw order of the parameter table.
namespace raw = nolSig::params::raw;
using namespace raw;

// Every parameter at its default.
inline RawSettings defaults()
{
    RawSettings r {};
    for (const auto& p : nolSig::params::parameterTable)
        r[(size_t) p.rawIndex] = p.defaultValue;
    return r;
}

// Other settings with some values changed, as (index, value) pairs.
inline RawSettings with (RawSettings r, std::initializer_list<std::pair<int, float>> changes)
{
    for (auto [index, v] : changes)
        r[(size_t) index] = v;
    return r;
}

// The defaults with some values changed.
inline RawSettings with (std::initializer_list<std::pair<int, float>> changes) { return with (defaults(), changes); }

inline nolSig::dsp::ChainSettings toChainSettings (const RawSettings& r, float driveScale = 7.5f, float biteScale = 2.5f)
{
    nolSig::dsp::ChainSettings s;
    s.inputGainDb = r[inputGain];
    s.drive = r[drive];
    s.tone = r[tone];
    s.levelDb = r[level];
    s.bite = r[bite];
    s.vintageMode = r[raw::mode];
    s.outputGainDb = r[outputGain];
    s.bypass = r[bypass];
    s.limiterMode = r[limiter];
    s.channelMode = r[channelMode];
    s.filterPlacement = r[placement];
    s.hpfHz = r[hpfHz];
    s.lpfHz = r[lpfHz];
    s.wetPolarity = r[polarity];
    s.delayMs = r[delayMs];
    s.mixPercent = r[globalMix];
    s.driveSaturationScale = driveScale;
    s.biteSaturationScale = biteScale;
    return s;
}

// A chain driven as the processor drives it: the current settings handed over before every block.
struct TestChain
{
    nolSig::dsp::SignalChain chain;
    nolSig::dsp::ChainSettings settings;
    double rate = 44100.0;

    void process (float* const* channels, int numChannels, int numSamples)
    {
        chain.setSettings (settings);
        chain.process (channels, numChannels, numSamples, rate);
    }
};

inline void applySettings (TestChain& t, const RawSettings& s, float driveScale = 7.5f, float biteScale = 2.5f)
{
    t.settings = toChainSettings (s, driveScale, biteScale);
}

inline void prepare (TestChain& t, double rate, int blockSize)
{
    t.rate = rate;
    t.chain.prepare (rate, blockSize, t.settings);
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

// The factor of 1 dB: how far a change may peak above the louder setting at rest.
inline constexpr float oneDecibel = 1.1220185f;

// A sine on every channel, each channel 0.7 rad later.
inline std::vector<std::vector<float>> sine (int channels, int length, double rate, double frequency, float amplitude)
{
    std::vector<std::vector<float>> out ((size_t) channels, std::vector<float> ((size_t) length));

    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < length; ++i)
            out[(size_t) c][(size_t) i] = amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * frequency * i / rate + c * 0.7);

    return out;
}

// The largest magnitude of samples from..to-1 over all channels (clipped to the signal).
inline float peakOf (const std::vector<std::vector<float>>& s, int from, int to)
{
    float p = 0.0f;
    for (const auto& ch : s)
        for (int i = std::max (0, from); i < std::min (to, (int) ch.size()); ++i)
            p = std::max (p, std::abs (ch[(size_t) i]));
    return p;
}

inline constexpr float nan = std::numeric_limits<float>::quiet_NaN();
inline constexpr float inf = std::numeric_limits<float>::infinity();

// Every 97th sample from the 11th on made NaN, +inf or -inf in turn.
inline void poison (std::vector<std::vector<float>>& signal)
{
    for (auto& ch : signal)
        for (size_t i = 11; i < ch.size(); i += 97)
            ch[i] = (i / 97) % 3 == 0 ? nan : ((i / 97) % 3 == 1 ? inf : -inf);
}

// Processes `signal` in place in host blocks of the given sizes, cycling through them.
inline void processInBlocks (TestChain& t, std::vector<std::vector<float>>& signal, int start, int length,
                             const std::vector<int>& blockSizes, size_t& nextBlock)
{
    for (int done = 0; done < length;)
    {
        const int n = std::min (blockSizes[nextBlock++ % blockSizes.size()], length - done);
        float* pointers[2] = { signal[0].data() + start + done, signal.size() > 1 ? signal[1].data() + start + done : nullptr };
        t.process (pointers, (int) signal.size(), n);
        done += n;
    }
}
} // namespace chainTest
