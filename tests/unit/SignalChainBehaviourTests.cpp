// What the chain must do, checked without the reference model: transparent settings, the exact phase shift, the
// limiter's ceiling, non-finite input, the swap path, block splitting and preparation fallbacks.

#include "ChainTestSupport.h"
#include "processor/dsp/GainCurves.h"

#include <gtest/gtest.h>

using namespace chainTest;

namespace
{
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

RawSettings with (std::initializer_list<std::pair<int, float>> changes)
{
    auto r = defaults();
    for (auto [index, v] : changes)
        r[(size_t) index] = v;
    return r;
}

// A processor prepared with the settings already in place, so no ramp moves.
struct Rig
{
    Rig (const RawSettings& s, double rate = 48000.0, int block = 256, int channels = 2)
    {
        applySettings (processor, s);
        prepare (processor, rate, block, channels);
    }

    std::vector<std::vector<float>> run (std::vector<std::vector<float>> signal, std::vector<int> blocks = { 256 })
    {
        size_t next = 0;
        processInBlocks (processor, signal, 0, (int) signal[0].size(), blocks, next);
        return signal;
    }

    VornaAudioProcessor processor;
};

void poison (std::vector<std::vector<float>>& signal)
{
    for (auto& ch : signal)
        for (size_t i = 11; i < ch.size(); i += 97)
            ch[i] = (i / 97) % 3 == 0 ? nan : ((i / 97) % 3 == 1 ? inf : -inf);
}
} // namespace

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
            Rig rig (s, 44100.0, 256, channels);
            auto input = makeSignal (channels, 4000, 44100.0);
            poison (input);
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
            for (int i = 0; i < shift; ++i)
                EXPECT_EQ (b[c][(size_t) i], 0.0f);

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
                Rig rig (with ({ { limiter, mode }, { channelMode, channelLink }, { placement, placementValue }, { outputGain, 30 }, { inputGain, 10 }, { drive, 9 }, { delayMs, 1.3f }, { hpfHz, 30 } }));
                auto input = makeSignal (2, 20000, 48000.0);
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
            Rig rig (s, rate);
            auto input = makeSignal (2, 6000, rate);
            poison (input);
            applySettings (rig.processor, s);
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
            applySettings (rig.processor, with ({ { tone, 10 }, { placement, where } }));
            const auto after = rig.run (input);

            for (const auto* run : { &output, &after })
                for (const auto& ch : *run)
                    for (float v : ch)
                        ASSERT_TRUE (std::isfinite (v) && std::abs (v) < 4.0f) << rate;
        }
    }
}

TEST (SignalChain, SwapPathPassesAudioAndHoldsTheRamps)
{
    Rig rig (with ({ { inputGain, -6 }, { drive, 8 } }));
    rig.processor.stateSwapActive.store (true);
    applySettings (rig.processor, with ({ { inputGain, 6 }, { drive, 8 }, { globalMix, 0 } }));

    auto input = makeSignal (2, 512, 48000.0);
    input[0][5] = 0.9f;
    poison (input);
    const auto output = rig.run (input);

    for (size_t c = 0; c < 2; ++c)
        for (size_t i = 0; i < input[c].size(); ++i)
            ASSERT_EQ (output[c][i], std::isfinite (input[c][i]) ? input[c][i] : 0.0f);

    // The input meter shows the block scaled by the raw input gain (+6 dB) without any ramp.
    float peakIn = 0.0f;
    for (const auto& ch : input)
        for (float v : ch)
            if (std::isfinite (v))
                peakIn = std::max (peakIn, std::abs (v));
    EXPECT_NEAR (rig.processor.inputPeak.load(), peakIn * std::pow (10.0f, 0.3f), 1.0e-4f);

    // After the swap the mix ramps from 100 % to 0 over 0.02 s instead of jumping.
    rig.processor.stateSwapActive.store (false);
    const auto afterSwap = rig.run (makeSignal (2, 2048, 48000.0, 3));
    const auto dry = makeSignal (2, 2048, 48000.0, 3);
    EXPECT_GT (std::abs (afterSwap[0][10] - dry[0][10]), 1.0e-3f);
    for (size_t i = 960; i < 2048; ++i)
        ASSERT_EQ (afterSwap[0][i], dry[0][i]);
}

TEST (SignalChain, LongBlocksAreSplitIntoPreparedPiecesWithOneMeterStepEach)
{
    VornaAudioProcessor processor;
    int clockReads = 0;
    processor.meterClock = [&clockReads] { ++clockReads; return 100.0; };
    prepare (processor, 48000.0, 256);

    auto signal = makeSignal (2, 1000, 48000.0);
    auto whole = signal;
    clockReads = 0;
    size_t next = 0;
    processInBlocks (processor, whole, 0, 1000, { 1000 }, next);
    EXPECT_EQ (clockReads, 4);

    VornaAudioProcessor pieces;
    prepare (pieces, 48000.0, 256);
    next = 0;
    processInBlocks (pieces, signal, 0, 1000, { 256, 256, 256, 232 }, next);
    EXPECT_EQ (whole, signal);
}

TEST (SignalChain, UnpreparedOrEmptyBlocksAreSilenceAndBadPreparationFallsBack)
{
    VornaAudioProcessor processor;
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    buffer.applyGain (0.0f);
    buffer.setSample (0, 3, 0.5f);
    processor.processBlock (buffer, midi);
    EXPECT_EQ (buffer.getMagnitude (0, 64), 0.0f);

    processor.prepareToPlay (std::numeric_limits<double>::quiet_NaN(), 0);
    EXPECT_EQ (processor.preparedBlockSize.load(), 64);

    processor.releaseResources();
    buffer.setSample (1, 7, 0.5f);
    processor.processBlock (buffer, midi);
    EXPECT_EQ (buffer.getMagnitude (0, 64), 0.0f);
}

TEST (SignalChain, FourChannelBuffersLeaveTheExtraChannelsAlone)
{
    Rig rig (with ({ { drive, 9 } }));
    juce::AudioBuffer<float> buffer (4, 256);
    juce::MidiBuffer midi;
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < 256; ++i)
            buffer.setSample (c, i, 0.3f * std::sin (0.05f * (float) (i + c)));
    juce::AudioBuffer<float> original (buffer);
    rig.processor.processBlock (buffer, midi);

    for (int c = 2; c < 4; ++c)
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ (buffer.getSample (c, i), original.getSample (c, i));
    EXPECT_GT (std::abs (buffer.getSample (0, 200) - original.getSample (0, 200)), 1.0e-3f);
}

TEST (SignalChain, AnOverflowingBlockDoesNotPoisonLaterBlocks)
{
    // +30 dB on samples near the largest float overflows to infinity inside the chain; the filters, active or not,
    // must recover, and switching an inactive filter on afterwards must not bring back stale non-finite state.
    for (float placementValue : { 0.0f, 1.0f })
    {
        Rig rig (with ({ { inputGain, 30 }, { placement, placementValue }, { limiter, 1 } }));
        auto hot = makeSignal (2, 256, 48000.0);
        for (auto& ch : hot)
            for (size_t i = 0; i < ch.size(); i += 3)
                ch[i] = 3.0e38f;
        rig.run (hot);

        applySettings (rig.processor, with ({ { inputGain, 0 }, { placement, placementValue }, { limiter, 1 }, { hpfHz, 150 }, { lpfHz, 5000 } }));
        const auto after = rig.run (makeSignal (2, 9600, 48000.0));

        for (const auto& ch : after)
            for (size_t i = 256; i < ch.size(); ++i)
                ASSERT_TRUE (std::isfinite (ch[i]) && std::abs (ch[i]) < 1.0f) << "placement " << placementValue << " sample " << i;

        // And it sounds like a processor that never saw the overflow.
        Rig fresh (with ({ { inputGain, 0 }, { placement, placementValue }, { limiter, 1 }, { hpfHz, 150 }, { lpfHz, 5000 } }));
        const auto clean = fresh.run (makeSignal (2, 9600, 48000.0));
        EXPECT_NEAR (after[0][9000], clean[0][9000], 1.0e-3f);
    }
}
