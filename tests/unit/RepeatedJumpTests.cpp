// Jumps to new states in quick succession, as users and hosts make them: presets stepped at key-repeat speed, a
// host undoing twice, automation of the A/B switch, a double click on A/B. A jump that comes while the last one
// still crossfades must not ramp through the settings in between (input +30 against output -30 half-way is far
// louder than either end): the output never peaks more than 1 dB above the louder of the settings at rest, and it
// ends on the newest state.

#include "ChainTestSupport.h"
#include "processor/dsp/CrossfadingChain.h"

#include <gtest/gtest.h>

using namespace chainTest;
using nolSig::dsp::CrossfadingChain;

namespace
{
struct Pair
{
    const char* name;
    RawSettings a, b;
    float amplitude;
};

const Pair pairs[] = {
    { "input -30 / drive 0 against input +30 / drive 10 / output -30", with ({ { inputGain, -30 }, { drive, 0 } }),
      with ({ { inputGain, 30 }, { drive, 10 }, { outputGain, -30 } }), 0.5f },
    { "drive 0 / output +6 against drive 10 / input +12 / output -6 at -20 dBFS", with ({ { drive, 0 }, { outputGain, 6 } }),
      with ({ { drive, 10 }, { inputGain, 12 }, { outputGain, -6 } }), 0.1f },
    { "the same with the limiter on", with ({ { drive, 0 }, { outputGain, 6 }, { limiter, 1 } }),
      with ({ { drive, 10 }, { inputGain, 12 }, { outputGain, -6 }, { limiter, 1 } }), 0.1f },
    { "input -30 / output +24 against input +30 / drive 10 / output -6, limiter Aggro",
      with ({ { inputGain, -30 }, { drive, 0 }, { outputGain, 24 }, { limiter, 2 } }),
      with ({ { inputGain, 30 }, { drive, 10 }, { outputGain, -6 }, { limiter, 2 } }), 0.5f },
};

constexpr double leadIn = 0.1;    // seconds at the first state before the first jump
constexpr double afterLast = 0.5; // seconds played after the last jump
constexpr double frequency = 220.0;

struct Jump
{
    double ms; // after the first jump
    const RawSettings* to;
    bool isJump = true; // or a move of the controls
};

// Plays a 220 Hz sine through a crossfading chain in host blocks of `block`: `from` for the lead-in, then each
// change with the first block that starts at or after its time, as a host's state changes land between blocks.
std::vector<std::vector<float>> play (double rate, int block, float amplitude, const RawSettings& from, const std::vector<Jump>& jumps)
{
    const int first = (int) (rate * leadIn);
    const int length = first + (int) (rate * (jumps.back().ms / 1000.0 + afterLast));
    auto signal = sine (2, length, rate, frequency, amplitude);

    CrossfadingChain chain;
    chain.prepare (rate, block, toChainSettings (from));
    const RawSettings* current = &from;
    size_t next = 0;

    for (int done = 0; done < length;)
    {
        bool jumped = false;

        while (next < jumps.size() && first + (int) std::lround (jumps[next].ms * rate / 1000.0) <= done)
        {
            jumped = jumped || jumps[next].isJump;
            current = jumps[next++].to;
        }

        const int n = std::min (block, length - done);
        float* pointers[2] = { signal[0].data() + done, signal[1].data() + done };
        chain.setSettings (toChainSettings (*current), jumped);
        chain.process (pointers, 2, n, rate);
        done += n;
    }

    return signal;
}

struct Outcome
{
    float steady = 0.0f, during = 0.0f;
    float fromNewest = 0.0f, apart = 0.0f;
};

float largestDifference (const std::vector<std::vector<float>>& x, const std::vector<std::vector<float>>& y, int from, int to)
{
    float d = 0.0f;
    for (size_t c = 0; c < x.size(); ++c)
        for (int i = from; i < to; ++i)
            d = std::max (d, std::abs (x[c][(size_t) i] - y[c][(size_t) i]));
    return d;
}

// The run against the steady peaks of both settings (each played alone), and how far its last 50 ms lie from the
// newest setting played alone, against how far the two settings lie apart. A limiter that caught the settling of
// a jump lets go over its release, so the run reaches the newest setting only gradually.
Outcome measure (double rate, int block, const Pair& pair, bool startAtA, const std::vector<double>& jumpTimes)
{
    const auto& from = startAtA ? pair.a : pair.b;
    const auto& other = startAtA ? pair.b : pair.a;
    std::vector<Jump> jumps;

    for (size_t k = 0; k < jumpTimes.size(); ++k)
        jumps.push_back ({ jumpTimes[k], k % 2 == 0 ? &other : &from });

    const auto run = play (rate, block, pair.amplitude, from, jumps);
    const int length = (int) run[0].size();
    const int first = (int) (rate * leadIn);
    const int end = length - (int) (rate * 0.05);
    const auto& newest = *jumps.back().to;
    const auto aloneNewest = play (rate, block, pair.amplitude, newest, { { jumpTimes.back(), &newest } });
    const auto& older = &newest == &from ? other : from;
    const auto aloneOlder = play (rate, block, pair.amplitude, older, { { jumpTimes.back(), &older } });

    Outcome o;
    o.during = peakOf (run, first, end);
    o.steady = std::max (peakOf (aloneNewest, end, length), peakOf (aloneOlder, end, length));
    o.fromNewest = largestDifference (run, aloneNewest, end, length);
    o.apart = largestDifference (aloneOlder, aloneNewest, end, length);
    return o;
}

std::string times (const std::vector<double>& ms)
{
    std::string s;
    for (double t : ms)
        s += (s.empty() ? "" : ", ") + std::to_string ((int) t);
    return s + " ms";
}

void expectBoundedAndLanded (double rate, int block, const Pair& pair, bool startAtA, const std::vector<double>& jumpTimes)
{
    const auto o = measure (rate, block, pair, startAtA, jumpTimes);
    const std::string what = std::string (pair.name) + (startAtA ? "" : " (from the second)") + ", jumps at " + times (jumpTimes) + ", " + std::to_string ((int) rate) + " Hz, blocks of " + std::to_string (block);
    EXPECT_LE (o.during, o.steady * oneDecibel) << what << ": steady " << o.steady << ", during " << o.during;
    EXPECT_LE (o.fromNewest, o.apart * 0.1f) << what << ": the end lies " << o.fromNewest << " from the newest setting, " << o.apart << " between the two";
}

// Eight jumps, 1 to 15 ms apart, in an order that mixes short and long gaps.
std::vector<double> burst (unsigned seed)
{
    std::vector<double> t { 0.0 };
    unsigned state = seed;

    while (t.size() < 8)
    {
        state = state * 1664525u + 1013904223u;
        t.push_back (t.back() + 1.0 + (double) ((state >> 16) % 15));
    }

    return t;
}

const std::pair<double, int> hostRuns[] = { { 48000.0, 1 }, { 48000.0, 64 }, { 44100.0, 37 }, { 48000.0, 512 }, { 96000.0, 256 }, { 192000.0, 512 }, { 384000.0, 4096 } };
} // namespace

TEST (RepeatedJumps, ASecondJumpDuringTheCrossfadeNeverPeaksAboveEitherSetting)
{
    for (const auto& pair : pairs)
        for (bool startAtA : { true, false })
            for (double gap : { 1.0, 3.0, 6.0, 10.0, 14.0, 19.0 })
                expectBoundedAndLanded (48000.0, 256, pair, startAtA, { 0.0, gap });
}

TEST (RepeatedJumps, HoldAtEveryBlockSizeAndRate)
{
    for (const auto& [rate, block] : hostRuns)
        for (const auto& pair : { pairs[0], pairs[3] })
            for (double gap : { 2.0, 10.0, 17.0 })
                expectBoundedAndLanded (rate, block, pair, gap != 10.0, { 0.0, gap });
}

TEST (RepeatedJumps, ABurstOfEightJumpsNeverPeaksAboveEitherSettingAndEndsOnTheLast)
{
    unsigned seed = 1;

    for (const auto& [rate, block] : hostRuns)
        for (const auto& pair : pairs)
            expectBoundedAndLanded (rate, block, pair, seed % 2 == 0, burst (seed++));
}

// Only the newest state is ever heard: states that were jumped to and left while a crossfade ran, and the moves
// made meanwhile, leave no trace.
TEST (RepeatedJumps, StatesLeftDuringACrossfadeAreNeverHeard)
{
    const auto a = pairs[0].a, b = pairs[0].b;
    const auto c = with ({ { drive, 8 }, { tone, 2 }, { mode, 1 }, { hpfHz, 300 }, { delayMs, 3 } });
    const auto moved = with (a, { { outputGain, 12 } });

    for (int block : { 1, 64, 700 })
    {
        const auto direct = play (48000.0, block, 0.5f, a, { { 0.0, &b }, { 15.0, &a } });
        const auto through = play (48000.0, block, 0.5f, a, { { 0.0, &b }, { 4.0, &c }, { 8.0, &moved, false }, { 15.0, &a } });

        for (size_t ch = 0; ch < 2; ++ch)
            for (size_t i = 0; i < direct[ch].size(); ++i)
                ASSERT_EQ (through[ch][i], direct[ch][i]) << "blocks of " << block << ", sample " << i;
    }
}
