// Cost of the signal chain alone per stereo frame (no processor, no home folder, no timers), with every stage
// active: at rest, with every setting moving between two values so that every ramp is in flight (and the user
// filters glide), with only Tone turning (its filter's corner ramps, coefficients every 32 samples), and
// crossfading from one state to another without end (two chains run): a new jump as soon as a crossfade ends, or
// a jump with every block, each waiting for the running crossfade (crossfades back to back, some starting inside
// a block), and the filter placement switched by automation as soon as the last switch is done (settling and
// crossfading back to back). Through the crossfading chain, a user filter's cutoff or placement switched every
// 10 ms against the same settings held, and the costliest block of a user filter's move against a block at rest.

#include "processor/dsp/CrossfadingChain.h"
#include "processor/dsp/SignalChain.h"

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>

#include <ctime>

namespace
{
nolSig::dsp::ChainSettings allActive()
{
    nolSig::dsp::ChainSettings s;
    s.inputGainDb = 3.0f;
    s.drive = 6.0f;
    s.tone = 4.0f;
    s.levelDb = -2.0f;
    s.bite = 7.0f;
    s.outputGainDb = -1.0f;
    s.limiterMode = 1.0f;
    s.hpfHz = 120.0f;
    s.lpfHz = 9000.0f;
    s.delayMs = 2.5f;
    s.mixPercent = 80.0f;
    return s;
}

nolSig::dsp::ChainSettings allActiveOther()
{
    nolSig::dsp::ChainSettings s;
    s.inputGainDb = -3.0f;
    s.drive = 3.0f;
    s.tone = 7.0f;
    s.levelDb = 2.0f;
    s.bite = 4.0f;
    s.vintageMode = 1.0f;
    s.outputGainDb = 1.0f;
    s.limiterMode = 2.0f;
    s.channelMode = 1.0f;
    s.filterPlacement = 1.0f;
    s.hpfHz = 300.0f;
    s.lpfHz = 5000.0f;
    s.wetPolarity = 1.0f;
    s.delayMs = 4.0f;
    s.mixPercent = 60.0f;
    return s;
}

// Runs the chain a block per iteration: noise at -12 dBFS copied in (the copy is part of the measured cost),
// `beforeBlock` first (settings handed over as the processor does), then the block.
template <typename Chain, typename BeforeBlock>
void runBlocks (benchmark::State& state, Chain& chain, BeforeBlock&& beforeBlock)
{
    const double sampleRate = (double) state.range (0);
    const int blockSize = (int) state.range (1);
    std::vector<float> source (2 * (size_t) blockSize), buffer (2 * (size_t) blockSize);
    juce::Random random (1);
    for (auto& v : source)
        v = random.nextFloat() * 0.5f - 0.25f;

    float* channels[2] = { buffer.data(), buffer.data() + blockSize };

    for (auto _ : state)
    {
        std::copy (source.begin(), source.end(), buffer.begin());
        beforeBlock();
        benchmark::DoNotOptimize (chain.process (channels, 2, blockSize, sampleRate));
        benchmark::ClobberMemory();
    }

    const double frames = (double) state.iterations() * blockSize;
    state.counters["ns_per_frame"] = benchmark::Counter (frames * 1.0e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["realtime_factor"] = benchmark::Counter (frames / sampleRate, benchmark::Counter::kIsRate);
}

enum class Moving
{
    nothing,
    everything,
    tone
};

void runChain (benchmark::State& state, Moving moving)
{
    const auto settings = allActive();
    auto other = allActiveOther();

    if (moving == Moving::tone)
    {
        other = settings;
        other.tone = 10.0f - settings.tone;
    }

    nolSig::dsp::SignalChain chain;
    chain.prepare ((double) state.range (0), (int) state.range (1), settings);
    bool flip = false;

    runBlocks (state, chain, [&] {
        if (moving != Moving::nothing)
            flip = ! flip;

        chain.setSettings (flip ? other : settings);
    });
}

// Jumps between the two states, or (filtersOnly) automation switching the filter placement.
void runCrossfading (benchmark::State& state, bool jumpEveryBlock, bool filtersOnly = false)
{
    auto otherPlacement = allActive();
    otherPlacement.filterPlacement = 1.0f;
    const nolSig::dsp::ChainSettings settings[] = { allActive(), filtersOnly ? otherPlacement : allActiveOther() };

    nolSig::dsp::CrossfadingChain chain;
    chain.prepare ((double) state.range (0), (int) state.range (1), settings[0]);
    int which = 0;

    runBlocks (state, chain, [&] {
        if (jumpEveryBlock || ! chain.isCrossfading())
        {
            which = 1 - which;
            chain.setSettings (settings[which], ! filtersOnly);
        }
    });
}

enum class UserFilters
{
    held,
    cutoffMoving,
    placementSwitching
};

// A user-filter change always running against the same settings held: the HPF between 200 and 800 Hz, or the
// filters' placement, switched every 10 ms (every block where a block is longer).
void runUserFilters (benchmark::State& state, UserFilters what)
{
    auto settings = allActive();
    settings.hpfHz = 200.0f;
    auto other = settings;
    if (what == UserFilters::placementSwitching)
        other.filterPlacement = 1.0f;
    else
        other.hpfHz = 800.0f;

    nolSig::dsp::CrossfadingChain chain;
    chain.prepare ((double) state.range (0), (int) state.range (1), settings);
    const int blocksBetweenChanges = juce::jmax (1, (int) (0.01 * (double) state.range (0)) / (int) state.range (1));
    int block = 0;
    bool flip = false;

    runBlocks (state, chain, [&] {
        if (what != UserFilters::held && ++block % blocksBetweenChanges == 0)
            flip = ! flip;

        chain.setSettings (flip ? other : settings, false);
    });
}

// The thread's CPU time in microseconds: what a block costs, whatever else the machine runs.
double threadMicroseconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec * 1.0e6 + (double) t.tv_nsec * 1.0e-3;
}

// The costliest block of a user-filter move against a block at rest: the HPF moved from 100 to 30 Hz and back
// (where it glides longest), each move 15 times. A block's cost is the cheapest of its 15 runs (the machine's
// own interruptions only ever add), and a move's costliest block the dearest of those; at rest the same over
// stretches as long as a move.
void userFilterCostliestBlock (benchmark::State& state)
{
    const double sampleRate = (double) state.range (0);
    const int blockSize = (int) state.range (1);
    auto settings = allActive();
    settings.hpfHz = 100.0f;
    auto other = settings;
    other.hpfHz = 30.0f;

    nolSig::dsp::CrossfadingChain chain;
    chain.prepare (sampleRate, blockSize, settings);
    std::vector<float> source (2 * (size_t) blockSize), buffer (2 * (size_t) blockSize);
    juce::Random random (1);
    for (auto& v : source)
        v = random.nextFloat() * 0.5f - 0.25f;
    float* channels[2] = { buffer.data(), buffer.data() + blockSize };

    auto timedBlock = [&] (const nolSig::dsp::ChainSettings& s) {
        std::copy (source.begin(), source.end(), buffer.begin());
        chain.setSettings (s, false);
        const double start = threadMicroseconds();
        benchmark::DoNotOptimize (chain.process (channels, 2, blockSize, sampleRate));
        benchmark::ClobberMemory();
        return threadMicroseconds() - start;
    };

    // Long enough for any move to end: the glide takes well under half a second.
    const auto blocksPerMove = (size_t) std::ceil (0.5 * sampleRate / blockSize);
    std::vector<double> rest (blocksPerMove, 1.0e30), down (blocksPerMove, 1.0e30), up (blocksPerMove, 1.0e30);

    auto run = [&] (const nolSig::dsp::ChainSettings& s, std::vector<double>& cheapest) {
        for (auto& c : cheapest)
            c = std::min (c, timedBlock (s));
    };

    for (auto _ : state)
    {
        for (int round = 0; round < 15; ++round)
        {
            run (settings, rest);
            run (other, down);
            run (other, rest);
            run (settings, up);
        }
    }

    const double restCostliest = *std::max_element (rest.begin(), rest.end());
    const double moveCostliest = std::max (*std::max_element (down.begin(), down.end()), *std::max_element (up.begin(), up.end()));
    std::nth_element (rest.begin(), rest.begin() + (long) blocksPerMove / 2, rest.end());
    const double restMedian = rest[blocksPerMove / 2];

    state.counters["rest_median_us"] = restMedian;
    state.counters["rest_costliest_us"] = restCostliest;
    state.counters["move_costliest_us"] = moveCostliest;
    state.counters["costliest_x_rest_median"] = moveCostliest / std::max (restMedian, 1.0e-3);
    state.counters["costliest_x_rest_costliest"] = moveCostliest / std::max (restCostliest, 1.0e-3);
    state.counters["costliest_pct_of_budget"] = 100.0 * moveCostliest / (1.0e6 * blockSize / sampleRate);
}

void signalChainAtRest (benchmark::State& state) { runChain (state, Moving::nothing); }
void signalChainRamping (benchmark::State& state) { runChain (state, Moving::everything); }
void signalChainToneTurning (benchmark::State& state) { runChain (state, Moving::tone); }
void signalChainCrossfading (benchmark::State& state) { runCrossfading (state, false); }
void signalChainJumpingEveryBlock (benchmark::State& state) { runCrossfading (state, true); }
void signalChainSwitchingPlacement (benchmark::State& state) { runCrossfading (state, false, true); }
void userFiltersHeld (benchmark::State& state) { runUserFilters (state, UserFilters::held); }
void userFiltersCutoffMoving (benchmark::State& state) { runUserFilters (state, UserFilters::cutoffMoving); }
void userFiltersPlacementSwitching (benchmark::State& state) { runUserFilters (state, UserFilters::placementSwitching); }
} // namespace

BENCHMARK (signalChainAtRest)->ArgsProduct ({ { 44100, 48000, 96000 }, { 32, 64, 256, 1024 } })->Unit (benchmark::kMicrosecond);
BENCHMARK (signalChainRamping)->ArgsProduct ({ { 44100, 48000, 96000 }, { 32, 64, 256, 1024 } })->Unit (benchmark::kMicrosecond);
BENCHMARK (signalChainToneTurning)->ArgsProduct ({ { 44100, 48000, 96000 }, { 32, 64, 256, 1024 } })->Unit (benchmark::kMicrosecond);
BENCHMARK (signalChainCrossfading)->ArgsProduct ({ { 44100, 48000, 96000 }, { 32, 64, 256, 1024 } })->Unit (benchmark::kMicrosecond);
BENCHMARK (signalChainJumpingEveryBlock)->ArgsProduct ({ { 44100, 48000, 96000 }, { 32, 64, 256, 1024 } })->Unit (benchmark::kMicrosecond);
BENCHMARK (signalChainSwitchingPlacement)->ArgsProduct ({ { 44100, 48000, 96000 }, { 32, 64, 256, 1024 } })->Unit (benchmark::kMicrosecond);
BENCHMARK (userFiltersHeld)->ArgsProduct ({ { 44100, 96000, 192000 }, { 64, 512, 4096 } })->Unit (benchmark::kMicrosecond);
BENCHMARK (userFiltersCutoffMoving)->ArgsProduct ({ { 44100, 96000, 192000 }, { 64, 512, 4096 } })->Unit (benchmark::kMicrosecond);
BENCHMARK (userFilterCostliestBlock)->ArgsProduct ({ { 44100, 96000, 192000, 384000 }, { 16, 32, 64, 512, 4096 } })->Unit (benchmark::kMicrosecond)->Iterations (1);
BENCHMARK (userFiltersPlacementSwitching)->ArgsProduct ({ { 44100, 96000, 192000 }, { 64, 512, 4096 } })->Unit (benchmark::kMicrosecond);
