// What the chain must do, checked without the reference model: transparent settings, the exact phase shift, the
// limiter's ceiling, non-finite input, block splitting and recovery from overflow.

#include "ChainTestSupport.h"
#include "processor/dsp/GainCurves.h"

#include <gtest/gtest.h>

using namespace chainTest;

namespace
{
// A chain prepared with the settings already in place, so no ramp moves.
struct Rig
{
    // Settings are applied before prepare, so the chain prepares with them already in place.
    Rig (const RawSettings& s, double rate = 48000.0, int block = 256)
    {
        applySettings (chain, s);
        prepare (chain, rate, block);
    }

    std::vector<std::vector<float>> run (std::vector<std::vector<float>> signal, std::vector<int> blocks = { 256 })
    {
        // The index starts at 0 on every call, so each run begins with the first block size in the
        // list.
        size_t next = 0;
        processInBlocks (chain, signal, 0, (int) signal[0].size(), blocks, next);
        return signal;
    }

    TestChain chain;
};
} // namespace

// Both settings must return the input bit for bit, with every non-finite sample turned into 0,
// while stages that would otherwise change the signal are set hard.
TEST (SignalChain, BypassAndZeroMixGiveTheInputBackWithNonFiniteSamplesAsZero)
{
    const RawSettings transparent[] = {
        with ({ { bypass, 1 }, { drive, 10 }, { limiter, 2 }, { hpfHz, 20000 }, { inputGain, 30 }, { delayMs, 3 } }),
        with ({ { globalMix, 0 }, { drive, 10 }, { limiter, 1 }, { polarity, 1 }, { outputGain, 30 } }),
    };

    for (const auto& s : transparent)
    {
        for (int channels : { 1, 2 })
        {
            Rig rig (s, 44100.0, 256);
            auto input = makeSignal (channels, 4000, 44100.0);
            poison (input);
            // The 1000-sample block is larger than the prepared 256, and the 3-sample block leaves
            // the later blocks unaligned.
            const auto output = rig.run (input, { 256, 1000, 3 });

            for (size_t c = 0; c < input.size(); ++c)
                for (size_t i = 0; i < input[c].size(); ++i)
                    ASSERT_EQ (output[c][i], std::isfinite (input[c][i]) ? input[c][i] : 0.0f) << "channel " << c << " sample " << i;
        }
    }
}

TEST (SignalChain, DelayAndPolarityShiftTheWetSignalByExactlyTheDelay)
{
    // 0.5 ms at 8 kHz and 1 ms at 48 kHz are whole numbers of samples (4 and 48).
    const std::pair<double, int> cases[] = { { 8000.0, 4 }, { 48000.0, 48 } };

    for (const auto& [rate, shift] : cases)
    {
        const float ms = (float) (shift * 1000.0 / rate);
        Rig straight (with ({ { limiter, 1 } }), rate);
        Rig shifted (with ({ { limiter, 1 }, { delayMs, ms }, { polarity, 1 } }), rate);
        const auto input = makeSignal (2, 3000, rate);
        const auto a = straight.run (input);
        const auto b = shifted.run (input);

        for (size_t c = 0; c < 2; ++c)
        {
            // The delay line starts empty, so the first `shift` output samples must be exactly
            // zero.
            for (int i = 0; i < shift; ++i)
                EXPECT_EQ (b[c][(size_t) i], 0.0f);

            // Inverted polarity negates the straight output. Sample i + shift of the shifted run
            // must equal minus sample i of the straight run.
            for (size_t i = 0; i + (size_t) shift < a[c].size(); ++i)
                ASSERT_NEAR (b[c][i + (size_t) shift], -a[c][i], 1.0e-5f) << rate << " Hz, sample " << i;
        }
    }
}

TEST (SignalChain, LimiterNeverLetsASamplePastItsCeiling)
{
    for (float mode : { 1.0f, 2.0f })
    {
        for (float channelLink : { 0.0f, 1.0f })
        {
            for (float placementValue : { 0.0f, 1.0f })
            {
                // Covers both limiter modes, both channel modes and both placements (eight rigs),
                // each with large input, output and drive gains.
                Rig rig (with ({ { limiter, mode }, { channelMode, channelLink }, { placement, placementValue }, { outputGain, 30 }, { inputGain, 10 }, { drive, 9 }, { delayMs, 1.3f }, { hpfHz, 30 } }));
                auto input = makeSignal (2, 20000, 48000.0);
                // Only channel 1 gets a spike of 1e6 every 1000 samples, far above anything the
                // gains alone produce.
                for (size_t i = 0; i < input[1].size(); i += 1000)
                    input[1][i] = 1.0e6f;

                const auto output = rig.run (input, { 256, 1000, 7 });

                for (const auto& ch : output)
                    for (float v : ch)
                        ASSERT_LE (std::abs (v), nolSig::dsp::limiterCeiling) << "mode " << mode << " link " << channelLink;
            }
        }
    }
}

TEST (SignalChain, NonFiniteInputGivesFiniteOutputEverywhere)
{
    const RawSettings settings[] = {
        defaults(),
        with ({ { limiter, 1 }, { hpfHz, 200 }, { lpfHz, 3000 }, { delayMs, 2.2f }, { globalMix, 70 } }),
        with ({ { placement, 1 }, { drive, 10 }, { bite, 10 }, { hpfHz, 20000 }, { lpfHz, 20000 }, { tone, 10 } }),
    };

    for (const auto& s : settings)
    {
        for (double rate : { 8000.0, 32000.0, 192000.0 })
        {
            // Covers three settings at three rates (nine runs), including 8 kHz, where filter
            // corners approach Nyquist.
            Rig rig (s, rate);
            auto input = makeSignal (2, 6000, rate);
            poison (input);
            applySettings (rig.chain, s);
            const auto output = rig.run (input, { 256, 100 });

            for (const auto& ch : output)
                for (float v : ch)
                    ASSERT_TRUE (std::isfinite (v)) << rate;
        }
    }
}

TEST (SignalChain, FiltersNearNyquistStayStableAtLowRates)
{
    // A 20 kHz high-pass and a bright tone filter at 8 and 32 kHz, before and after the pedal, switched in and out.
    for (double rate : { 8000.0, 32000.0 })
    {
        for (float where : { 0.0f, 1.0f })
        {
            Rig rig (with ({ { hpfHz, 20000 }, { tone, 10 }, { placement, where } }), rate);
            auto input = makeSignal (2, (int) rate, rate);
            const auto output = rig.run (input);
            // Dropping the high-pass back to its default switches it out mid-run while tone and
            // placement stay.
            applySettings (rig.chain, with ({ { tone, 10 }, { placement, where } }));
            const auto after = rig.run (input);

            for (const auto* run : { &output, &after })
                for (const auto& ch : *run)
                    for (float v : ch)
                        ASSERT_TRUE (std::isfinite (v) && std::abs (v) < 4.0f) << rate;
        }
    }
}

TEST (SignalChain, LongBlocksRunAsPreparedPiecesAndUnpreparedChainsGiveSilence)
{
    TestChain whole, pieces;
    prepare (whole, 48000.0, 256);
    prepare (pieces, 48000.0, 256);
    auto signal = makeSignal (2, 1000, 48000.0);
    auto wholeSignal = signal;
    size_t next = 0;
    processInBlocks (whole, wholeSignal, 0, 1000, { 1000 }, next);
    next = 0;
    // The pieces add up to 1000 samples (3 × 256 + 232), and the output must be identical to one
    // 1000-sample block.
    processInBlocks (pieces, signal, 0, 1000, { 256, 256, 256, 232 }, next);
    EXPECT_EQ (wholeSignal, signal);

    TestChain unprepared;
    auto block = makeSignal (2, 64, 48000.0);
    next = 0;
    processInBlocks (unprepared, block, 0, 64, { 64 }, next);
    // A chain that was never prepared must output silence rather than pass the input through.
    for (const auto& ch : block)
        for (float v : ch)
            ASSERT_EQ (v, 0.0f);
}

TEST (SignalChain, AnOverflowingBlockDoesNotPoisonLaterBlocks)
{
    // +30 dB on samples near the largest float overflows to infinity inside the chain; the filters, active or not,
    // must recover, and switching an inactive filter on afterwards must not bring back stale non-finite state.
    for (float placementValue : { 0.0f, 1.0f })
    {
        Rig rig (with ({ { inputGain, 30 }, { placement, placementValue }, { limiter, 1 } }));
        auto hot = makeSignal (2, 256, 48000.0);
        // A +30 dB gain multiplies by about 31.6, so 3e38 becomes about 9.5e39, beyond the largest
        // float of about 3.4e38.
        for (auto& ch : hot)
            for (size_t i = 0; i < ch.size(); i += 3)
                ch[i] = 3.0e38f;
        rig.run (hot);

        applySettings (rig.chain, with ({ { inputGain, 0 }, { placement, placementValue }, { limiter, 1 }, { hpfHz, 150 }, { lpfHz, 5000 } }));
        // The run is 19200 samples, or 0.4 s at 48 kHz, with both user filters switched on after
        // the overflow.
        const auto after = rig.run (makeSignal (2, 19200, 48000.0));

        for (const auto& ch : after)
            for (size_t i = 256; i < ch.size(); ++i)
                ASSERT_TRUE (std::isfinite (ch[i]) && std::abs (ch[i]) < 1.0f) << "placement " << placementValue << " sample " << i;

        // And it sounds like a processor that never saw the overflow.
        Rig fresh (with ({ { inputGain, 0 }, { placement, placementValue }, { limiter, 1 }, { hpfHz, 150 }, { lpfHz, 5000 } }));
        const auto clean = fresh.run (makeSignal (2, 19200, 48000.0));
        // At sample 18000 (0.375 s) the output must be within 1e-3 of a rig that never saw the
        // overflow.
        EXPECT_NEAR (after[0][18000], clean[0][18000], 1.0e-3f);
    }
}
