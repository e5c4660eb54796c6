#pragma once

#include "processor/dsp/TptFilter.h"
#include "processor/dsp/UserFilterMorph.h"

#include <vector>

namespace nolSig::dsp
{
// The user high-pass and low-pass at one position (before or after the pedal), faded in by the placement
// weight. It holds two sets of filters: the one playing and, while the filters move, the one taking over
// (see UserFilterMorph). It remembers the last 20 ms of what it heard, so a filter taking a new corner can start
// as if it had been playing there all along.
class UserFilterSection
{
public:
    UserFilterSection() = default;

    // Allocates: the memory of what the section heard.
    void prepare (int historyLength)
    {
        for (int c = 0; c < 2; ++c)
        {
            heard[c].assign ((size_t) std::max (1, historyLength), 0.0f);
            highPassed[c].assign ((size_t) std::max (1, historyLength), 0.0f);
        }

        reset();
    }

    void reset() noexcept
    {
        for (auto& s : sets)
        {
            s.hpf.reset();
            s.lpf.reset();
        }

        for (int c = 0; c < 2; ++c)
        {
            std::fill (heard[c].begin(), heard[c].end(), 0.0f);
            std::fill (highPassed[c].begin(), highPassed[c].end(), 0.0f);
        }

        written = 0;
    }

    // The incoming set starts from what the playing one holds; a filter whose corner changes starts from silence
    // and first runs through the last samples the section heard, so it has settled on the signal before it is
    // heard.
    void beginStage (const UserFilterMorph& morph) noexcept
    {
        auto& in = sets[morph.getIncomingSet()];
        const auto& k = morph.getSet (morph.getIncomingSet());
        const auto& playing = morph.getSet (morph.getPlayingSet()).setting;
        in = sets[morph.getPlayingSet()];

        const bool newHpf = k.setting.hpfCutoff != playing.hpfCutoff;
        const bool newLpf = k.setting.lpfCutoff != playing.lpfCutoff;

        if (! newHpf && ! newLpf)
            return;

        if (newHpf)
            in.hpf.reset();
        if (newLpf)
            in.lpf.reset();

        const int length = (int) heard[0].size();
        const int replay = std::min (length, morph.getReplayLength());

        for (int j = length - replay, i = (written + j) % length; j < length; ++j, i = i + 1 == length ? 0 : i + 1)
        {
            for (int c = 0; c < 2; ++c)
            {
                const float x = heard[c][(size_t) i];
                float s1 = highPassed[c][(size_t) i];

                if (newHpf)
                {
                    const float h = TptFilter::tick<true> (in.hpf.s1[c], in.hpf.s2[c], x, k.hpf);
                    s1 = k.setting.hpfOn ? x + (h - x) : x;
                }

                if (newLpf)
                    TptFilter::tick<false> (in.lpf.s1[c], in.lpf.s2[c], s1, k.lpf);
            }
        }
    }

    // A filter's state gone non-finite would poison the output even through a zero weight, so such state is
    // cleared at the end of every block.
    void resetNonFiniteState() noexcept
    {
        for (auto& s : sets)
        {
            s.hpf.resetIfNonFinite();
            s.lpf.resetIfNonFinite();
        }
    }

    // Runs the block through the playing set and, while the filters move, the incoming one; `shares` holds the
    // incoming set's share of each sample while they fade. The section weight is a callable of the sample index;
    // a weight of 1e-6 or less leaves the sample and the state alone.
    template <int NumChannels, typename Weight>
    void process (float* const* data, int numSamples, const UserFilterMorph& morph, const float* shares, Weight weight) noexcept
    {
        const auto phase = morph.getPhase();
        auto& a = sets[morph.getPlayingSet()];
        const auto& ka = morph.getSet (morph.getPlayingSet());

        if (phase == UserFilterMorph::Phase::resting)
        {
            run<NumChannels, false> (data, numSamples, a, ka, a, ka, shares, weight);
            return;
        }

        auto& b = sets[morph.getIncomingSet()];
        const auto& kb = morph.getSet (morph.getIncomingSet());

        if (phase == UserFilterMorph::Phase::settling)
            run<NumChannels, true> (data, numSamples, a, ka, b, kb, nullptr, weight);
        else
            run<NumChannels, true> (data, numSamples, a, ka, b, kb, shares, weight);
    }

private:
    struct Filters
    {
        TptFilter hpf, lpf;
    };

    // One set on one sample: the high-pass (its result in s1), then the low-pass, each only where it is on.
    static float filtered (float s, float& s1, float& h1, float& h2, float& l1, float& l2, const UserFilterMorph::Set& k) noexcept
    {
        const float h = TptFilter::tick<true> (h1, h2, s, k.hpf);
        s1 = k.setting.hpfOn ? s + (h - s) : s;
        const float l = TptFilter::tick<false> (l1, l2, s1, k.lpf);
        return k.setting.lpfOn ? s1 + (l - s1) : s1;
    }

    // Remembers, for the set that plays once the fade is over, what went into it and what its high-pass gave.
    template <int NumChannels, bool Both, typename Weight>
    void run (float* const* data, int numSamples, Filters& a, const UserFilterMorph::Set& ka, Filters& b,
              const UserFilterMorph::Set& kb, const float* shares, Weight weight) noexcept
    {
        const int length = (int) heard[0].size();
        float* heardAt[2] = { heard[0].data(), heard[1].data() };
        float* highPassedAt[2] = { highPassed[0].data(), highPassed[1].data() };
        const bool incomingRemembered = Both && shares != nullptr;
        int at = written;

        float ah1[2] = { a.hpf.s1[0], a.hpf.s1[1] }, ah2[2] = { a.hpf.s2[0], a.hpf.s2[1] };
        float al1[2] = { a.lpf.s1[0], a.lpf.s1[1] }, al2[2] = { a.lpf.s2[0], a.lpf.s2[1] };
        float bh1[2] = { b.hpf.s1[0], b.hpf.s1[1] }, bh2[2] = { b.hpf.s2[0], b.hpf.s2[1] };
        float bl1[2] = { b.lpf.s1[0], b.lpf.s1[1] }, bl2[2] = { b.lpf.s2[0], b.lpf.s2[1] };

        for (int i = 0; i < numSamples; ++i)
        {
            const float w = weight (i);

            if (! (w > 1.0e-6f))
                continue;

            for (int c = 0; c < NumChannels; ++c)
            {
                const float s = data[c][i];
                float s1;
                float y = filtered (s, s1, ah1[c], ah2[c], al1[c], al2[c], ka);

                if constexpr (Both)
                {
                    float t1;
                    const float incoming = filtered (s, t1, bh1[c], bh2[c], bl1[c], bl2[c], kb);

                    if (incomingRemembered)
                    {
                        y += (incoming - y) * shares[i];
                        s1 = t1;
                    }
                }

                heardAt[c][at] = s;
                highPassedAt[c][at] = s1;
                data[c][i] = s + (y - s) * w;
            }

            at = at + 1 == length ? 0 : at + 1;
        }

        written = at;

        for (int c = 0; c < 2; ++c)
        {
            a.hpf.s1[c] = ah1[c];
            a.hpf.s2[c] = ah2[c];
            a.lpf.s1[c] = al1[c];
            a.lpf.s2[c] = al2[c];

            if constexpr (Both)
            {
                b.hpf.s1[c] = bh1[c];
                b.hpf.s2[c] = bh2[c];
                b.lpf.s1[c] = bl1[c];
                b.lpf.s2[c] = bl2[c];
            }
        }
    }

    Filters sets[2];

    // The last samples the section heard and what the playing high-pass made of them, oldest at `written`.
    std::vector<float> heard[2], highPassed[2];
    int written = 0;

    JUCE_LEAK_DETECTOR (UserFilterSection)
};
} // namespace nolSig::dsp
