#pragma once

#include "ChainTestSupport.h"

#include "processor/VornaAudioProcessor.h"

// The chain tests' raw settings and signals, driven through a whole processor as a host drives it.
namespace chainTest
{
// The live values the audio thread reads, written as a host's automation leaves them.
inline void applySettings (VornaAudioProcessor& p, const RawSettings& s)
{
    for (size_t i = 0; i < s.size(); ++i)
        p.getParameterState().getRawParameterValue (nolSig::params::rawParameterOrder[i])->store (s[i]);
}

inline void prepare (VornaAudioProcessor& p, double rate, int blockSize, int channels = 2)
{
    p.setPlayConfigDetails (channels, channels, rate, blockSize);
    p.prepareToPlay (rate, blockSize);
}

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
