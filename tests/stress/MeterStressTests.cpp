// The meters' idle fall (the message thread's timer) while a host prepares the processor on a thread of its own and
// the audio thread feeds blocks in between. Built a second time under ThreadSanitizer (scripts/test.sh), which
// reports any unguarded access to the meter state.

#include "processor/VornaAudioProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST (MeterStress, IdleFallAndPreparationOnOtherThreads)
{
    VornaAudioProcessor processor;
    processor.setPlayConfigDetails (2, 2, 48000.0, 256);
    processor.prepareToPlay (48000.0, 256);

    std::atomic<bool> stop { false };
    std::atomic<int> decays { 0 };

    // The timer's work, as fast as it will go.
    std::thread timer ([&] {
        while (! stop.load())
        {
            processor.decayMetersWhenIdle();
            decays.fetch_add (1);
        }
    });

    // On a busy machine the thread may start late; the preparations below must overlap it.
    while (decays.load() == 0)
        std::this_thread::yield();

    // A host re-preparing at other block sizes, and processing a block after each preparation on the same thread.
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;

    for (int round = 0; round < 300; ++round)
    {
        const int blockSize = round % 2 == 0 ? 512 : 128;
        processor.prepareToPlay (48000.0, blockSize);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (c, i, 0.5f * std::sin (0.01f * (float) (i + round)));

        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, blockSize);
        processor.processBlock (view, midi);
    }

    stop.store (true);
    timer.join();

    EXPECT_GT (decays.load(), 0);
    const float position = processor.getOutputMeterPosition();
    EXPECT_TRUE (position >= 0.0f && position <= 1.0f) << position;
}
