// The user high-pass swept by automation, as hosts send it: a point once a block or every few samples, at low
// corners and high, fast and slow. The output follows the automation: its 5 ms envelope stays near the steady
// sound of the value the automation has reached, near what a high-pass whose corner moves smoothly every sample
// gives, and settles soon after the last point.

#include "ChainTestSupport.h"
#include "SweepFollowing.h"
#include "processor/dsp/CrossfadingChain.h"
#include "processor/params/ParameterLayout.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

using namespace chainTest;

namespace
{
struct Sweep
{
    const char* name;
    double note;
    bool pluck;
    float fromHz, toHz;
    double seconds;
    double rate;
    int block;
    int pointEvery; // samples between automation points; 0: once a block
};

constexpr double sweepStart = 0.2, tailSeconds = 0.35;

float normalisedOf (float hz) { return nolSig::params::hpfToNormalised (0.0f, 20000.0f, hz); }
float hzOf (float normalised) { return nolSig::params::hpfFromNormalised (0.0f, 20000.0f, normalised); }

// A sine, or a note struck at the sweep's start that decays by 20 dB a second, on both channels (the second
// 0.7 rad later).
std::vector<std::vector<float>> inputOf (const Sweep& s, int length)
{
    auto in = sine (2, length, s.rate, s.note, 0.5f);

    if (s.pluck)
        for (auto& ch : in)
            for (int i = 0; i < length; ++i)
            {
                const double t = i / s.rate - sweepStart;
                ch[(size_t) i] *= t < 0.0 ? 1.0f : (float) std::pow (10.0, -t);
            }

    return in;
}

// The automation's value from the sweep's start on, linear in the normalised value, held at each point.
struct Automation
{
    const Sweep& s;
    int startSample, spacing, points;

    explicit Automation (const Sweep& sweep)
        : s (sweep)
        , startSample ((int) (sweepStart * sweep.rate))
        , spacing (sweep.pointEvery > 0 ? sweep.pointEvery : sweep.block)
        , points ((int) std::ceil (sweep.seconds * sweep.rate / spacing))
    {
    }

    // The normalised value at sample i: of the last point at or before it (smoothly, for the reference).
    float at (int i, bool smooth = false) const
    {
        double done = (double) (i - startSample) / (s.seconds * s.rate);
        if (! smooth)
            done = std::floor ((double) (i - startSample) / spacing) * spacing / (s.seconds * s.rate);
        done = juce::jlimit (0.0, 1.0, done);
        return normalisedOf (s.fromHz) + (float) done * (normalisedOf (s.toHz) - normalisedOf (s.fromHz));
    }

    int lastPoint() const { return startSample + points * spacing; }
};

// Through the chain as the processor runs it, with the automation's value handed over at every point and every
// host block.
std::vector<std::vector<float>> render (const Sweep& s, const std::function<float (int)>& hpfAt, std::vector<std::vector<float>> signal)
{
    const int length = (int) signal[0].size();
    const Automation a (s);
    nolSig::dsp::CrossfadingChain chain;
    chain.prepare (s.rate, s.block, toChainSettings (with ({ { hpfHz, hpfAt (0) } })));

    for (int done = 0; done < length;)
    {
        int n = std::min (s.block - done % s.block, length - done);
        if (done >= a.startSample)
            n = std::min (n, a.spacing - (done - a.startSample) % a.spacing);
        else
            n = std::min (n, a.startSample - done);

        chain.setSettings (toChainSettings (with ({ { hpfHz, hpfAt (done) } })), false);
        float* pointers[2] = { signal[0].data() + done, signal[1].data() + done };
        chain.process (pointers, 2, n, s.rate);
        done += n;
    }

    return signal;
}

// What a high-pass whose corner follows the automation smoothly, sample by sample, gives: the input through it,
// then through the chain with the filters off.
std::vector<std::vector<float>> reference (const Sweep& s, std::vector<std::vector<float>> signal)
{
    const Automation a (s);
    nolSig::dsp::TptFilter filter;

    for (int i = 0; i < (int) signal[0].size(); ++i)
    {
        const auto k = nolSig::dsp::TptFilter::design (s.rate, hzOf (a.at (i, true)), 0.70710677f);
        for (int c = 0; c < 2; ++c)
            signal[(size_t) c][(size_t) i] = filter.processSample<true> (c, signal[(size_t) c][(size_t) i], k);
    }

    return render (
        s, [] (int) { return 0.0f; }, std::move (signal));
}

// The 5 ms RMS of both channels ending at each sample, in dB.
std::vector<float> envelopeDb (const std::vector<std::vector<float>>& signal, double rate)
{
    const int window = std::max (1, (int) (rate * 0.005));
    std::vector<float> series (signal[0].size(), -200.0f);
    double sum = 0.0;

    for (size_t i = 0; i < series.size(); ++i)
    {
        for (const auto& ch : signal)
        {
            sum += (double) ch[i] * ch[i];
            if (i >= (size_t) window)
                sum -= (double) ch[i - (size_t) window] * ch[i - (size_t) window];
        }

        series[i] = 10.0f * (float) std::log10 (std::max (1.0e-20, sum / (2.0 * window)));
    }

    return series;
}

// Held steady at 48 values along the way, each rendered over the whole time with the same input: their envelopes.
std::vector<std::vector<float>> steadyAlong (const Sweep& s, const std::vector<std::vector<float>>& input)
{
    constexpr int steps = 48;
    const float n0 = normalisedOf (s.fromHz), n1 = normalisedOf (s.toHz);
    std::vector<std::vector<float>> steady;

    for (int k = 0; k <= steps; ++k)
    {
        const float v = hzOf (n0 + (n1 - n0) * (float) k / steps);
        steady.push_back (envelopeDb (render (
                                          s, [v] (int) { return v; }, input),
                                      s.rate));
    }

    return steady;
}

vornaTest::SweepFollowing followingOf (const Sweep& s, const std::vector<float>& envelope, const std::vector<std::vector<float>>& steady,
                                       const std::function<float (int)>& valueAt)
{
    const Automation a (s);
    const float n0 = normalisedOf (s.fromHz), n1 = normalisedOf (s.toHz);
    std::vector<const std::vector<float>*> steadyEnvelopes;
    for (const auto& e : steady)
        steadyEnvelopes.push_back (&e);

    return vornaTest::followingOf (envelope, steadyEnvelopes, a.startSample, a.lastPoint(), s.rate,
                                   [&] (int i) { return n1 == n0 ? 0.0f : (valueAt (i) - n0) / (n1 - n0); });
}
} // namespace

// Each sweep against the steady sound along its path, allowing for 25 ms of lag (a glide between points far apart
// takes 20 ms, the envelope's window 5 ms): never more than 1.5 dB further
// from it than the smoothly moving reference, and settled within 80 ms of the last point. (Below about 50 Hz a
// corner moves no faster than 12 to 30 octaves a second, so there a sweep faster than that, or points an octave
// apart, lag further.)
TEST (UserFilterSweeps, ASweptHighPassFollowsItsAutomationAtEveryCornerAndSpacing)
{
    const Sweep sweeps[] = {
        { "40 Hz sine, 20 -> 200 Hz over 0.5 s, blocks of 512", 40.0, false, 20, 200, 0.5, 44100.0, 512, 0 },
        { "the same, blocks of 128", 40.0, false, 20, 200, 0.5, 44100.0, 128, 0 },
        { "the same, blocks of 64", 40.0, false, 20, 200, 0.5, 44100.0, 64, 0 },
        { "the same, blocks of 512, a point every 32 samples", 40.0, false, 20, 200, 0.5, 44100.0, 512, 32 },
        { "40 Hz pluck, the same, a point every 64 samples", 40.0, true, 20, 200, 0.5, 44100.0, 512, 64 },
        { "40 Hz sine, 200 -> 20 Hz, blocks of 256", 40.0, false, 200, 20, 0.5, 44100.0, 256, 0 },
        { "40 Hz sine, 20 Hz -> 2 kHz over 1 s, 96 kHz, blocks of 64", 40.0, false, 20, 2000, 1.0, 96000.0, 64, 0 },
        { "110 Hz sine, 20 Hz -> 2 kHz over 0.5 s, blocks of 64", 110.0, false, 20, 2000, 0.5, 44100.0, 64, 0 },
        { "110 Hz pluck, the same", 110.0, true, 20, 2000, 0.5, 44100.0, 64, 0 },
        { "110 Hz sine, 20 Hz -> 2 kHz over 2 s, blocks of 512", 110.0, false, 20, 2000, 2.0, 44100.0, 512, 0 },
        { "110 Hz sine, 2 kHz -> 20 Hz over 0.5 s, 96 kHz, every 32", 110.0, false, 2000, 20, 0.5, 96000.0, 512, 32 },
        { "40 Hz sine, 20 -> 200 Hz over 0.5 s, 48 kHz, every sample", 40.0, false, 20, 200, 0.5, 48000.0, 64, 1 },
        { "110 Hz sine, 60 Hz -> 2 kHz over 1 s, blocks of 4096", 110.0, false, 60, 2000, 1.0, 44100.0, 4096, 0 },
        { "110 Hz sine, 2 kHz -> 60 Hz over 1 s, 192 kHz, blocks of 4096", 110.0, false, 2000, 60, 1.0, 192000.0, 4096, 0 },
    };

    std::printf ("  %-62s %28s %28s\n", "", "gap / in 20 ms / settle", "reference");

    for (const auto& s : sweeps)
    {
        const Automation a (s);
        const int length = a.lastPoint() + (int) (tailSeconds * s.rate);
        const auto input = inputOf (s, length);
        auto steppedHz = [&a] (int i) { return hzOf (a.at (i)); };

        const auto steady = steadyAlong (s, input);
        const auto ours = followingOf (s, envelopeDb (render (s, steppedHz, input), s.rate), steady, [&a] (int i) { return a.at (i); });
        const auto smooth = followingOf (s, envelopeDb (reference (s, input), s.rate), steady, [&a] (int i) { return a.at (i, true); });

        std::printf ("  %-62s %5.1f / %5.1f dB / %4.0f ms %5.1f / %5.1f dB / %4.0f ms\n", s.name, ours.gap, ours.laggedGap, ours.settleMs,
                     smooth.gap, smooth.laggedGap, smooth.settleMs);
        EXPECT_LE (ours.laggedGap, smooth.laggedGap + 1.5f) << s.name;
        EXPECT_LE (ours.settleMs, 80.0f) << s.name;
    }
}
