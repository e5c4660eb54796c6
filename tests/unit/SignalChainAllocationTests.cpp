// processBlock allocates nothing, while every parameter moves and blocks are split.

#include "AllocationCounter.h"
#include "ChainTestSupport.h"

#include <gtest/gtest.h>

TEST (SignalChainAllocation, ProcessBlockNeverAllocates)
{
    using namespace chainTest;
    const RawSettings a { 6, 2, 1, -3, 2, 0, -2, 0, 1, 0, 0, 80, 6000, 0, 1.5f, 90 };
    const RawSettings b { -6, 9, 8, 4, 9, 1, 3, 1, 2, 1, 1, 400, 2500, 1, 5, 40 };

    // The counter itself must see allocations.
    allocationCounter::arm();
    auto* probe = new std::vector<float> (10);
    EXPECT_GT (allocationCounter::disarm(), 0);
    delete probe;

    for (int channels : { 1, 2 })
    {
        VornaAudioProcessor processor;
        applySettings (processor, a);
        prepare (processor, 48000.0, 256, channels);
        auto signal = makeSignal (channels, 48000, 48000.0);
        juce::MidiBuffer midi;
        long allocations = 0;
        int blocks = 0;

        for (int start = 0; start + 1000 <= 48000; start += 1000, ++blocks)
        {
            applySettings (processor, blocks % 2 == 0 ? b : a);
            processor.driveSaturationScale.store (blocks % 3 == 0 ? 12.0f : 7.5f);
            processor.biteSaturationScale.store (blocks % 3 == 0 ? 5.0f : 2.5f);
            processor.stateSwapActive.store (blocks % 7 == 6);

            float* pointers[2] = { signal[0].data() + start, channels > 1 ? signal[1].data() + start : nullptr };
            juce::AudioBuffer<float> view (pointers, channels, blocks % 4 == 0 ? 1000 : 200);
            allocationCounter::arm();
            processor.processBlock (view, midi);
            allocations += allocationCounter::disarm();
        }

        EXPECT_EQ (allocations, 0) << channels << " channels";
    }
}
