// The audio path allocates nothing, while every parameter moves and blocks are split: the chain alone, and the
// whole processor with its pass-through while a state is applied and its crossfades to new states, also to one
// that waits for the crossfade before it.

#include "AllocationCounter.h"
#include "ProcessorChainSupport.h"

#include <gtest/gtest.h>

using namespace chainTest;

namespace
{
const RawSettings a { 6, 2, 1, -3, 2, 0, -2, 0, 1, 0, 0, 80, 6000, 0, 1.5f, 90 };
const RawSettings b { -6, 9, 8, 4, 9, 1, 3, 1, 2, 1, 1, 400, 2500, 1, 5, 40 };

// Runs one second in blocks of 1000 or 200 samples, changing every setting each block; `step` sets them and
// processes one block. Returns the allocations seen inside the blocks.
template <typename Step>
long allocationsOver (int channels, Step step)
{
    auto signal = makeSignal (channels, 48000, 48000.0);
    long allocations = 0;
    int blocks = 0;

    for (int start = 0; start + 1000 <= 48000; start += 1000, ++blocks)
    {
        float* pointers[2] = { signal[0].data() + start, channels > 1 ? signal[1].data() + start : nullptr };
        allocationCounter::arm();
        step (blocks, pointers, blocks % 4 == 0 ? 1000 : 200);
        allocations += allocationCounter::disarm();
    }

    return allocations;
}
} // namespace

TEST (SignalChainAllocation, TheCounterSeesAllocations)
{
    allocationCounter::arm();
    auto* probe = new std::vector<float> (10);
    EXPECT_GT (allocationCounter::disarm(), 0);
    delete probe;
}

TEST (SignalChainAllocation, TheChainNeverAllocates)
{
    for (int channels : { 1, 2 })
    {
        TestChain chain;
        applySettings (chain, a);
        prepare (chain, 48000.0, 256);

        const auto allocations = allocationsOver (channels, [&] (int block, float* const* pointers, int n) {
            applySettings (chain, block % 2 == 0 ? b : a, block % 3 == 0 ? 12.0f : 7.5f, block % 3 == 0 ? 5.0f : 2.5f);
            chain.process (pointers, channels, n);
        });

        EXPECT_EQ (allocations, 0) << channels << " channels";
    }
}

TEST (SignalChainAllocation, ProcessBlockNeverAllocates)
{
    for (int channels : { 1, 2 })
    {
        VornaAudioProcessor processor;
        applySettings (processor, a);
        prepare (processor, 48000.0, 256, channels);
        juce::MidiBuffer midi;

        const auto allocations = allocationsOver (channels, [&] (int block, float* const* pointers, int n) {
            applySettings (processor, block % 2 == 0 ? b : a);
            processor.setDriveSaturationScale (block % 3 == 0 ? 12.0f : 7.5f);
            processor.setBiteSaturationScale (block % 3 == 0 ? 5.0f : 2.5f);
            processor.getSlotBank().getStateSwapFlag().store (block % 7 == 6);
            if (block % 5 < 2) // the second while the first still crossfades
                processor.getSlotBank().getStateSwapCounter().fetch_add (1);
            juce::AudioBuffer<float> view (pointers, channels, n);
            processor.processBlock (view, midi);
        });

        EXPECT_EQ (allocations, 0) << channels << " channels";
    }
}
