#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace nolSig::dsp
{
// Fractional delay of the wet signal with linear interpolation (the arithmetic of
// juce::dsp::DelayLine<float, Linear>) followed by the polarity gain. Sized once in prepare.
class PhaseDelay
{
public:
    PhaseDelay() = default;

    // Takes over another delay line's contents; allocates nothing when both were prepared alike.
    PhaseDelay (const PhaseDelay&) = delete;
    PhaseDelay& operator= (const PhaseDelay& other)
    {
        for (size_t c = 0; c < 2; ++c)
        {
            if (buffers[c].size() == other.buffers[c].size())
                std::copy (other.buffers[c].begin(), other.buffers[c].end(), buffers[c].begin());
            else
                buffers[c] = other.buffers[c];
        }

        mask = other.mask;
        writePos = other.writePos;
        maxDelay = other.maxDelay;
        return *this;
    }

    // Allocates; not for the audio thread.
    void prepare (int maximumDelaySamples)
    {
        maxDelay = juce::jlimit (0, 8192, maximumDelaySamples);
        int size = 4;

        while (size < maxDelay + 8 + 2)
            size <<= 1;

        mask = size - 1;
        buffers[0].assign ((size_t) size, 0.0f);
        buffers[1].assign ((size_t) size, 0.0f);
        reset();
    }

    void reset() noexcept
    {
        for (auto& b : buffers)
            std::fill (b.begin(), b.end(), 0.0f);

        writePos = 0;
    }

    int getMaximumDelay() const noexcept { return maxDelay; }

    // Delay value clamped as the chain hands it over: non-finite gives 0, then 0..maximum.
    float clampDelay (float d) const noexcept
    {
        if (! std::isfinite (d))
            return 0.0f;

        return d < 0.0f ? 0.0f : (d > (float) maxDelay ? (float) maxDelay : d);
    }

    // Pushes each sample and pops the delayed one times the polarity, in place.
    template <int NumChannels, typename Delay, typename Polarity>
    void process (float* const* data, int numSamples, Delay delay, Polarity polarity) noexcept
    {
        float* const b0 = buffers[0].data();
        float* const b1 = buffers[1].data();
        int pos = writePos;

        for (int i = 0; i < numSamples; ++i)
        {
            const float d = clampDelay (delay (i));
            const int whole = (int) std::floor (d);
            const float frac = d - (float) whole;
            const float p = polarity (i);
            const int i1 = (pos - whole) & mask;
            const int i2 = (pos - whole - 1) & mask;

            b0[pos] = data[0][i];
            const float v1 = b0[i1], v2 = b0[i2];
            data[0][i] = (v1 + frac * (v2 - v1)) * p;

            if (NumChannels == 2)
            {
                b1[pos] = data[1][i];
                const float u1 = b1[i1], u2 = b1[i2];
                data[1][i] = (u1 + frac * (u2 - u1)) * p;
            }

            pos = (pos + 1) & mask;
        }

        writePos = pos;
    }

private:
    std::vector<float> buffers[2];
    int mask = 3;
    int writePos = 0;
    int maxDelay = 0;

    JUCE_LEAK_DETECTOR (PhaseDelay)
};
} // namespace nolSig::dsp
