// The processor around the chain: blocks while a state is applied, long host blocks run in prepared
// pieces with one meter step each, unprepared and badly prepared processors, buffers with extra channels.

#include "ProcessorTestAccess.h"
#include "ProcessorChainSupport.h"

#include <gtest/gtest.h>

using namespace chainTest;

namespace
{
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
} // namespace

TEST (ProcessorAudio, BlocksDuringASwapKeepTheChainsSettingsThenRampToTheNewOnes)
{
    const auto before = with ({ { inputGain, -6 }, { drive, 8 } });
    Rig rig (before), untouched (before);
    rig.processor.getSlotBank().getStateSwapFlag().store (true);
    applySettings (rig.processor, with ({ { inputGain, 6 }, { drive, 8 }, { globalMix, 0 } }));

    // Half-applied values are not read: the block sounds as it would have without the swap, non-finite input
    // replaced as always.
    auto input = makeSignal (2, 512, 48000.0);
    input[0][5] = 0.9f;
    poison (input);
    const auto output = rig.run (input);
    const auto expected = untouched.run (input);

    for (size_t c = 0; c < 2; ++c)
        for (size_t i = 0; i < input[c].size(); ++i)
        {
            ASSERT_EQ (output[c][i], expected[c][i]) << c << ", " << i;
            ASSERT_TRUE (std::isfinite (output[c][i]));
        }

    EXPECT_EQ (TestAccess::inputPeak (rig.processor).load(), TestAccess::inputPeak (untouched.processor).load());

    // After the swap the mix ramps from 100 % to 0 over 0.02 s instead of jumping.
    rig.processor.getSlotBank().getStateSwapFlag().store (false);
    const auto afterSwap = rig.run (makeSignal (2, 2048, 48000.0, 3));
    const auto dry = makeSignal (2, 2048, 48000.0, 3);
    EXPECT_GT (std::abs (afterSwap[0][10] - dry[0][10]), 1.0e-3f);
    for (size_t i = 960; i < 2048; ++i)
        ASSERT_EQ (afterSwap[0][i], dry[0][i]);
}

TEST (ProcessorAudio, LongBlocksAreSplitIntoPreparedPiecesWithOneMeterStepEach)
{
    VornaAudioProcessor processor;
    int clockReads = 0;
    processor.setMeterClock ([&clockReads] { ++clockReads; return 100.0; });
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

TEST (ProcessorAudio, UnpreparedOrEmptyBlocksAreSilenceAndBadPreparationFallsBack)
{
    VornaAudioProcessor processor;
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    buffer.applyGain (0.0f);
    buffer.setSample (0, 3, 0.5f);
    processor.processBlock (buffer, midi);
    EXPECT_EQ (buffer.getMagnitude (0, 64), 0.0f);

    processor.prepareToPlay (std::numeric_limits<double>::quiet_NaN(), 0);
    EXPECT_EQ (TestAccess::preparedBlockSize (processor).load(), 64);

    processor.releaseResources();
    buffer.setSample (1, 7, 0.5f);
    processor.processBlock (buffer, midi);
    EXPECT_EQ (buffer.getMagnitude (0, 64), 0.0f);
}

TEST (ProcessorAudio, FourChannelBuffersLeaveTheExtraChannelsAlone)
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
