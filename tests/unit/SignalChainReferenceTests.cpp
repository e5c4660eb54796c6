// The plug-in's chain against the independent reference model, sample by sample, over settings x sample rates x
// block sizes, with ramps in flight (a settings change mid-run) and at rest.

#include "ChainTestSupport.h"
#include "reference/ReferenceChain.h"

#include <gtest/gtest.h>

using namespace chainTest;

namespace
{
struct ChainSetup
{
    const char* name;
    RawSettings raw;
    float driveScale = 7.5f;
    float biteScale = 2.5f;
};

std::vector<ChainSetup> setups()
{
    auto s = [] (std::initializer_list<std::pair<int, float>> changes) { return with (changes); };

    return {
        { "defaults", defaults() },
        { "all stages, safe linked, pre", s ({ { limiter, 1 }, { hpfHz, 120 }, { lpfHz, 9000 }, { delayMs, 2.5f }, { polarity, 1 }, { globalMix, 80 } }) },
        { "aggro dual mono, post, hot", s ({ { limiter, 2 }, { channelMode, 1 }, { placement, 1 }, { drive, 10 }, { bite, 10 }, { inputGain, 12 }, { outputGain, 6 }, { hpfHz, 60 }, { lpfHz, 3000 } }) },
        { "vintage, dark, clean, half mix", s ({ { mode, 1 }, { tone, 0 }, { drive, 0 }, { bite, 0 }, { level, -12 }, { globalMix, 50 }, { delayMs, 6 } }) },
        { "bypassed", s ({ { bypass, 1 }, { limiter, 1 }, { drive, 8 } }) },
        { "filters at the top, bright", s ({ { hpfHz, 20000 }, { lpfHz, 20000 }, { placement, 1 }, { tone, 10 }, { limiter, 1 } }) },
        { "tuning scales", s ({ { drive, 7 }, { bite, 8 }, { limiter, 1 }, { channelMode, 1 } }), 20.0f, 0.0f },
    };
}

reference::Settings toReference (const ChainSetup& s)
{
    reference::Settings r;
    r.raw = s.raw;
    r.driveScale = s.driveScale;
    r.biteScale = s.biteScale;
    return r;
}

void applyTo (TestChain& chain, const ChainSetup& s)
{
    applySettings (chain, s.raw, s.driveScale, s.biteScale);
}

struct Mismatch
{
    double worst = 0.0;
    int at = -1;
};

// Runs `from` for 0.08 s, then `to` for 0.17 s (ramps settle within 0.05 s of the change).
Mismatch compare (const ChainSetup& from, const ChainSetup& to, double rate, int prepared, const std::vector<int>& blocks, int channels)
{
    const int length = (int) (rate * 0.25);
    const int change = (int) (rate * 0.08);
    auto input = makeSignal (channels, length, rate);
    input[0][(size_t) length / 3] = std::numeric_limits<float>::quiet_NaN();
    auto produced = input;
    auto expected = input;

    TestChain chain;
    applyTo (chain, from);
    prepare (chain, rate, prepared);
    reference::ReferenceChain model;
    model.prepare (rate, prepared, toReference (from));

    size_t nextBlock = 0;
    processInBlocks (chain, produced, 0, change, blocks, nextBlock);
    applyTo (chain, to);
    processInBlocks (chain, produced, change, length - change, blocks, nextBlock);

    // The model sees the same host blocks.
    nextBlock = 0;
    for (int done = 0; done < length;)
    {
        const int limit = done < change ? change : length;
        const int n = std::min (blocks[nextBlock++ % blocks.size()], limit - done);
        model.process (expected, done, n, toReference (done < change ? from : to));
        done += n;
    }

    Mismatch m;
    for (int c = 0; c < channels; ++c)
    {
        for (int i = 0; i < length; ++i)
        {
            const double a = produced[(size_t) c][(size_t) i];
            const double b = expected[(size_t) c][(size_t) i];
            const double d = std::isfinite (a) && std::isfinite (b) ? std::abs (a - b) : 1.0e9;

            if (d > m.worst)
                m = { d, i };
        }
    }

    return m;
}

// Float rounding in the low-corner filters grows with the rate and is amplified by up to ~500x by the input
// and drive gains before tanh; a ramp one sample too long already shows as 5e-4 at 44.1 kHz.
double tolerance (double rate)
{
    return 2.5e-4 * std::max (1.0, std::pow (rate / 48000.0, 1.5));
}
} // namespace

TEST (SignalChainReference, MatchesTheModelOverSettingsRatesAndBlockSizes)
{
    const auto all = setups();
    const double rates[] = { 8000, 32000, 44100, 48000, 96000, 192000 };
    const std::vector<std::vector<int>> blockPatterns = { { 256 }, { 37, 256, 1, 100 }, { 1000, 513 } };

    for (double rate : rates)
    {
        for (size_t s = 0; s < all.size(); ++s)
        {
            const auto& from = all[s];
            const auto& to = all[(s + 1) % all.size()];

            for (const auto& blocks : blockPatterns)
            {
                const auto m = compare (from, to, rate, 256, blocks, 2);
                EXPECT_LT (m.worst, tolerance (rate)) << from.name << " -> " << to.name << " at " << rate << " Hz, first block "
                                                      << blocks.front() << ", worst at sample " << m.at;
            }
        }
    }
}

TEST (SignalChainReference, MatchesTheModelInMono)
{
    const auto all = setups();

    for (size_t s = 0; s < all.size(); ++s)
    {
        const auto m = compare (all[s], all[(s + 2) % all.size()], 44100, 128, { 128, 300, 17 }, 1);
        EXPECT_LT (m.worst, tolerance (44100)) << all[s].name << ", worst at sample " << m.at;
    }
}

TEST (SignalChainReference, EachParameterAloneMatchesTheModelBothWays)
{
    // A far value for each raw parameter, in raw order.
    const float far[std::tuple_size_v<RawSettings>] = { 12, 10, 0, -12, 10, 1, 6, 1, 2, 1, 1, 120, 3000, 1, 6, 50 };

    for (size_t k = 0; k < std::size (far); ++k)
    {
        ChainSetup from { "defaults", defaults() };
        ChainSetup to = from;
        to.raw[k] = far[k];

        for (double rate : { 8000.0, 44100.0 })
        {
            EXPECT_LT (compare (from, to, rate, 256, { 256 }, 2).worst, tolerance (rate)) << "parameter " << k << " at " << rate;
            EXPECT_LT (compare (to, from, rate, 256, { 256 }, 2).worst, tolerance (rate)) << "parameter " << k << " back at " << rate;
        }
    }
}
