// The plug-in's chain against the independent reference model, sample by sample, over settings x sample rates x
// block sizes, with ramps in flight (a settings change mid-run, the limiter switched while the gains move,
// automation in every block) and at rest.

#include "ChainTestSupport.h"
#include "reference/ReferenceChain.h"

#include <gtest/gtest.h>

#include <functional>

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

// From `at` seconds on, `setup` is in force; `automate`, when given, changes it again in every host block.
struct Step
{
    double at;
    ChainSetup setup;
    std::function<void (RawSettings&, int block)> automate {};
};

// Whether two settings set the user filters differently.
bool filtersDiffer (const RawSettings& a, const RawSettings& b)
{
    return a[hpfHz] != b[hpfHz] || a[lpfHz] != b[lpfHz] || a[placement] != b[placement];
}

// Runs the chain and the model through 0.25 s of the same signal in the same host blocks (split where a step
// begins), each block with the settings of its step, and gives the largest difference between them. The user
// filters don't move as the model's do: they glide at a speed of their own (up to about 0.45 s across the whole
// range) and meet the model once at rest, so where a step moves them the run is longer and compared from 0.5 s
// after that step.
Mismatch compare (const std::vector<Step>& steps, double rate, int prepared, const std::vector<int>& blocks, int channels)
{
    double filtersRestAt = 0.0;
    for (size_t k = 1; k < steps.size(); ++k)
        if (filtersDiffer (steps[k - 1].setup.raw, steps[k].setup.raw))
            filtersRestAt = steps[k].at + 0.5;

    const int length = (int) (rate * std::max (0.25, filtersRestAt + 0.1));
    const int comparedFrom = (int) (rate * filtersRestAt);
    auto input = makeSignal (channels, length, rate);
    input[0][(size_t) length / 3] = std::numeric_limits<float>::quiet_NaN();
    auto produced = input;
    auto expected = input;
    auto startOf = [&] (size_t step) { return step < steps.size() ? (int) (rate * steps[step].at) : length; };

    TestChain chain;
    applyTo (chain, steps.front().setup);
    prepare (chain, rate, prepared);
    reference::ReferenceChain model;
    model.prepare (rate, prepared, toReference (steps.front().setup));

    size_t nextBlock = 0, step = 0;
    for (int done = 0, inStep = 0; done < length; ++inStep)
    {
        while (done >= startOf (step + 1))
        {
            ++step;
            inStep = 0;
        }

        const int n = std::min (blocks[nextBlock++ % blocks.size()], startOf (step + 1) - done);
        auto setup = steps[step].setup;
        if (steps[step].automate)
            steps[step].automate (setup.raw, inStep);

        applyTo (chain, setup);
        float* pointers[2] = { produced[0].data() + done, channels > 1 ? produced[1].data() + done : nullptr };
        chain.process (pointers, channels, n);
        model.process (expected, done, n, toReference (setup));
        done += n;
    }

    Mismatch m;
    for (int c = 0; c < channels; ++c)
    {
        for (int i = comparedFrom; i < length; ++i)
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

// `from` for 0.08 s, then `to` (ramps settle within 0.05 s of the change, or 0.063 s when a limiter switched off
// waits for them).
Mismatch compare (const ChainSetup& from, const ChainSetup& to, double rate, int prepared, const std::vector<int>& blocks, int channels)
{
    return compare ({ { 0.0, from }, { 0.08, to } }, rate, prepared, blocks, channels);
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

TEST (SignalChainReference, LimiterSwitchedWhileTheGainsAheadOfItMove)
{
    // Each pair runs both ways: the limiter switched on while the gains move one way, and off while they move
    // back.
    const ChainSetup pairs[][2] = {
        { { "off, gains low", with ({ { inputGain, -6 }, { outputGain, 3 }, { drive, 8 } }) },
          { "safe, input and output up", with ({ { limiter, 1 }, { inputGain, 6 }, { outputGain, 9 }, { drive, 8 }, { level, 6 } }) } },
        { { "off, dual mono, half mix, delayed, loud", with ({ { channelMode, 1 }, { globalMix, 50 }, { delayMs, 3 }, { outputGain, 12 }, { level, 6 } }) },
          { "aggro, dual mono, half mix, delayed, output and level down",
            with ({ { limiter, 2 }, { channelMode, 1 }, { globalMix, 50 }, { delayMs, 3 }, { outputGain, 3 }, { level, -6 } }) } },
        { { "off, gains opposing", with ({ { inputGain, 12 }, { outputGain, -12 }, { level, -12 }, { drive, 2 }, { bite, 0 } }) },
          { "safe, gains opposing", with ({ { limiter, 1 }, { inputGain, -12 }, { outputGain, 12 }, { level, 12 }, { drive, 9 }, { bite, 10 } }) } },
        { { "off, loud", with ({ { outputGain, 9 }, { level, 6 } }) },
          { "safe, loud, nothing else moving", with ({ { limiter, 1 }, { outputGain, 9 }, { level, 6 } }) } },
        { { "aggro, loud", with ({ { limiter, 2 }, { outputGain, 9 }, { drive, 10 }, { level, 6 } }) },
          { "off, filters on and after the pedal", with ({ { hpfHz, 200 }, { lpfHz, 5000 }, { placement, 1 }, { outputGain, 6 }, { drive, 6 } }) } },
    };
    const std::vector<std::vector<int>> blockPatterns = { { 256 }, { 37, 256, 1, 100 }, { 1000, 513 } };

    for (const auto& pair : pairs)
        for (int way = 0; way < 2; ++way)
            for (int channels : { 2, 1 })
                for (double rate : { 8000.0, 44100.0, 96000.0 })
                    for (const auto& blocks : blockPatterns)
                    {
                        const auto& from = pair[way];
                        const auto& to = pair[1 - way];
                        const auto m = compare (from, to, rate, 256, blocks, channels);
                        EXPECT_LT (m.worst, tolerance (rate)) << from.name << " -> " << to.name << ", " << channels << " channels at "
                                                              << rate << " Hz, first block " << blocks.front() << ", worst at sample " << m.at;
                    }
}

TEST (SignalChainReference, LimiterSwitchedOffWhileAutomationMovesTheInputInEveryBlock)
{
    // The input gain never settles, so the limiter may wait for it only so long and then fades out regardless.
    const auto automateInput = [] (RawSettings& r, int block) { r[inputGain] = 9.0f * std::sin (0.7f * (float) (block + 1)); };

    for (int mode : { 1, 2 })
    {
        const ChainSetup limited { "limited", with ({ { limiter, (float) mode }, { outputGain, 9 }, { level, 6 }, { drive, 7 } }) };
        ChainSetup off = limited;
        off.raw[limiter] = 0;

        for (int channels : { 2, 1 })
            for (double rate : { 8000.0, 44100.0, 96000.0 })
                for (const auto& blocks : { std::vector<int> { 64 }, std::vector<int> { 37, 256, 1, 100 }, std::vector<int> { 1000, 513 } })
                {
                    const auto m = compare ({ { 0.0, limited }, { 0.08, off, automateInput } }, rate, 256, blocks, channels);
                    EXPECT_LT (m.worst, tolerance (rate)) << "mode " << mode << ", " << channels << " channels at " << rate
                                                          << " Hz, first block " << blocks.front() << ", worst at sample " << m.at;
                }
    }
}

TEST (SignalChainReference, LimiterSwitchedBackOnWhileItFadesOut)
{
    const ChainSetup loud { "safe, loud", with ({ { limiter, 1 }, { outputGain, 9 }, { level, 6 } }) };
    const ChainSetup offQuieter { "off, output down", with ({ { outputGain, 0 }, { level, 0 } }) };
    const ChainSetup aggroLouder { "aggro, output up", with ({ { limiter, 2 }, { outputGain, 12 }, { level, 6 } }) };

    // Back on during the hold, and after it while the fade runs.
    for (double back : { 0.09, 0.11 })
        for (int channels : { 2, 1 })
            for (const auto& blocks : { std::vector<int> { 256 }, std::vector<int> { 37, 256, 1, 100 } })
            {
                const auto m = compare ({ { 0.0, loud }, { 0.08, offQuieter }, { back, aggroLouder } }, 44100, 256, blocks, channels);
                EXPECT_LT (m.worst, tolerance (44100)) << "back on at " << back << " s, " << channels << " channels, first block "
                                                       << blocks.front() << ", worst at sample " << m.at;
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
