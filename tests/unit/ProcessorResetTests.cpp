// A host's reset (the VST3 wrapper's setProcessing (false), on stop and on seeking): what was playing is gone,
// every ramp stands on its target, the meters read 0, and it is safe at any point of the processor's life.

#include "AllocationCounter.h"
#include "ProcessorChainSupport.h"
#include "ProcessorTestAccess.h"

#include <gtest/gtest.h>

using namespace chainTest;

namespace
{
constexpr double rate = 48000.0;
constexpr int block = 256;

// Settings whose state outlives the input: a phase delay, low user filters, the limiter.
const RawSettings ringing = with ({ { delayMs, 6 }, { hpfHz, 20 }, { lpfHz, 40 }, { limiter, 1 }, { outputGain, 12 } });

std::vector<std::vector<float>> silence (int length) { return { std::vector<float> ((size_t) length), std::vector<float> ((size_t) length) }; }

float peakOf (const std::vector<std::vector<float>>& signal)
{
    float peak = 0.0f;
    for (const auto& ch : signal)
        for (float v : ch)
            peak = std::max (peak, std::abs (v));
    return peak;
}

std::vector<std::vector<float>> run (VornaAudioProcessor& p, std::vector<std::vector<float>> signal)
{
    size_t next = 0;
    processInBlocks (p, signal, 0, (int) signal[0].size(), { block }, next);
    return signal;
}

// A processor prepared afresh at `settings`: what the chain sounds like with nothing behind it.
std::vector<std::vector<float>> freshRender (const RawSettings& settings, const std::vector<std::vector<float>>& signal)
{
    VornaAudioProcessor fresh;
    applySettings (fresh, settings);
    prepare (fresh, rate, block);
    return run (fresh, signal);
}

long resetCountingAllocations (VornaAudioProcessor& p)
{
    allocationCounter::arm();
    p.reset();
    return allocationCounter::disarm();
}
} // namespace

TEST (ProcessorReset, ClearsWhatWasPlayingAndLandsEveryRampOnItsTargetWithoutAllocating)
{
    // A reset in the middle of each kind of ramp: the next blocks sound exactly like a processor prepared at the
    // new settings, so nothing fades and nothing of the earlier audio comes back.
    struct Case
    {
        const char* name;
        RawSettings after;
    };

    const Case cases[] = {
        { "output gain", with (ringing, { { outputGain, -18 } }) },
        { "mix to dry", with (ringing, { { globalMix, 0 } }) },
        { "bypass", with (ringing, { { bypass, 1 } }) },
        { "cutoffs and placement", with (ringing, { { hpfHz, 300 }, { lpfHz, 2000 }, { placement, 1 } }) },
        { "filters off", with (ringing, { { hpfHz, 0 }, { lpfHz, 20001 } }) },
        { "delay, polarity and limiter", with (ringing, { { delayMs, 1 }, { polarity, 1 }, { limiter, 2 }, { channelMode, 1 } }) },
        { "pedal", with (ringing, { { drive, 9 }, { bite, 8 }, { level, -6 }, { tone, 2 }, { raw::mode, 1 }, { inputGain, 6 } }) },
    };

    const auto played = makeSignal (2, 4800, rate);
    const auto after = makeSignal (2, 4096, rate, 11);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        VornaAudioProcessor processor;
        applySettings (processor, ringing);
        prepare (processor, rate, block);
        run (processor, played);

        // The new settings arrive, one block starts their ramps, then the host stops.
        applySettings (processor, c.after);
        auto start = played;
        start[0].resize (block);
        start[1].resize (block);
        run (processor, start);
        EXPECT_EQ (resetCountingAllocations (processor), 0);

        const auto output = run (processor, after);
        const auto expected = freshRender (c.after, after);

        for (size_t ch = 0; ch < 2; ++ch)
            for (size_t i = 0; i < after[ch].size(); ++i)
                ASSERT_EQ (output[ch][i], expected[ch][i]) << "channel " << ch << ", sample " << i;
    }
}

TEST (ProcessorReset, TheMetersReadZeroAfterwards)
{
    VornaAudioProcessor processor;
    applySettings (processor, ringing);
    prepare (processor, rate, block);
    run (processor, makeSignal (2, 2048, rate));
    ASSERT_GT (processor.getInputMeterPosition(), 0.0f);
    ASSERT_GT (processor.getOutputMeterPosition(), 0.0f);

    processor.reset();
    EXPECT_EQ (processor.getInputMeterPosition(), 0.0f);
    EXPECT_EQ (processor.getOutputMeterPosition(), 0.0f);
    EXPECT_EQ (TestAccess::inputPeak (processor).load(), 0.0f);
    EXPECT_EQ (TestAccess::outputPeak (processor).load(), 0.0f);

    // Silence after the stop keeps them there.
    run (processor, silence (block));
    EXPECT_EQ (processor.getOutputMeterPosition(), 0.0f);
}

TEST (ProcessorReset, IsHarmlessBeforePreparationAndAfterRelease)
{
    VornaAudioProcessor processor;
    applySettings (processor, ringing);
    processor.reset();
    EXPECT_EQ (resetCountingAllocations (processor), 0);

    // Unprepared blocks stay silent.
    EXPECT_EQ (peakOf (run (processor, makeSignal (2, block, rate))), 0.0f);

    prepare (processor, rate, block);
    run (processor, makeSignal (2, 2048, rate));
    processor.releaseResources();
    processor.reset();
    EXPECT_EQ (peakOf (run (processor, makeSignal (2, block, rate))), 0.0f);

    // Prepared again, it plays as if new.
    prepare (processor, rate, block);
    const auto signal = makeSignal (2, 2048, rate, 5);
    EXPECT_EQ (run (processor, signal), freshRender (ringing, signal));
}

TEST (ProcessorReset, DuringAStateSwapItStartsTheHeldSettingsAfresh)
{
    // A host stops while a preset is being applied: the blocks of the swap keep the settings the chain holds, now
    // from silence, and the new state ramps in once it is complete, as after any fresh start.
    const auto next = with ({ { drive, 9 }, { globalMix, 40 }, { outputGain, -6 } });
    VornaAudioProcessor processor;
    applySettings (processor, ringing);
    prepare (processor, rate, block);
    run (processor, makeSignal (2, 4800, rate));

    processor.getSlotBank().getStateSwapFlag().store (true);
    applySettings (processor, next);
    processor.reset();
    const auto during = makeSignal (2, 1024, rate, 3);
    const auto afterSwap = makeSignal (2, 2048, rate, 4);
    const auto duringOut = run (processor, during);
    processor.getSlotBank().getStateSwapFlag().store (false);
    const auto afterOut = run (processor, afterSwap);

    VornaAudioProcessor fresh;
    applySettings (fresh, ringing);
    prepare (fresh, rate, block);
    EXPECT_EQ (duringOut, run (fresh, during));
    applySettings (fresh, next);
    EXPECT_EQ (afterOut, run (fresh, afterSwap));
}
