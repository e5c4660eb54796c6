// A/B switches, pastes, preset loads and host-state restores while the audio thread plays: no block may leave
// the processor untreated, no sample step may be larger than a steady render of either slot shows, and restores
// in quick succession never peak above the louder of the states. Built a second time under ThreadSanitizer
// (scripts/test.sh).

#include "processor/params/ParameterIds.h"
#include "processor/VornaAudioProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <iostream>
#include <thread>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
constexpr float driveInA = 10.0f;
constexpr float driveInB = 9.0f;

void setValue (VornaAudioProcessor& processor, const char* id, float value)
{
    auto* p = processor.getParameterState().getParameter (id);
    p->setValueNotifyingHost (p->convertTo0to1 (value));
}

// A continuous 220 Hz sine at half scale, block after block.
struct Sine
{
    void fill (juce::AudioBuffer<float>& buffer)
    {
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const float v = 0.5f * (float) std::sin (phase);
            phase = std::fmod (phase + juce::MathConstants<double>::twoPi * 220.0 / sampleRate, juce::MathConstants<double>::twoPi);

            for (int c = 0; c < buffer.getNumChannels(); ++c)
                buffer.setSample (c, i, v);
        }
    }

    double phase = 0.0;
};

// What the output shows block after block: untreated blocks, the largest step between two samples and the
// largest magnitude.
struct Watch
{
    void look (const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& output)
    {
        bool untreated = true;

        for (int c = 0; c < output.getNumChannels(); ++c)
            for (int i = 0; i < output.getNumSamples(); ++i)
            {
                const float y = output.getSample (c, i);
                untreated = untreated && y == input.getSample (c, i);
                largestMagnitude = std::max (largestMagnitude, std::abs (y));

                if (c == 0)
                {
                    if (hasLast)
                        largestStep = std::max (largestStep, std::abs (y - last));

                    last = y;
                    hasLast = true;
                }
            }

        untreatedBlocks += untreated ? 1 : 0;
        ++blocks;
    }

    int blocks = 0, untreatedBlocks = 0;
    float largestStep = 0.0f, largestMagnitude = 0.0f, last = 0.0f;
    bool hasLast = false;
};

void renderBlock (VornaAudioProcessor& processor, Sine& sine, Watch& watch, juce::AudioBuffer<float>& input,
                  juce::AudioBuffer<float>& buffer)
{
    juce::MidiBuffer midi;
    sine.fill (input);
    buffer.makeCopyOf (input, true);
    processor.processBlock (buffer, midi);
    watch.look (input, buffer);
}

// The steady sound of the active slot after its ramps have settled: its largest step and magnitude.
Watch steady (VornaAudioProcessor& processor, Sine& sine)
{
    Watch settle, watch;
    juce::AudioBuffer<float> input (2, blockSize), buffer (2, blockSize);

    for (int b = 0; b < 40; ++b)
        renderBlock (processor, sine, settle, input, buffer);

    for (int b = 0; b < 400; ++b)
        renderBlock (processor, sine, watch, input, buffer);

    EXPECT_EQ (watch.untreatedBlocks, 0);
    return watch;
}

struct Playback
{
    Playback()
    {
        processor.setPlayConfigDetails (2, 2, sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);

        auto& slots = processor.getSlotBank();
        setValue (processor, nolSig::ParamIds::vornaDrive, driveInA);
        slots.switchToSlotB();
        setValue (processor, nolSig::ParamIds::vornaDrive, driveInB);
        steadyB = steady (processor, sine).largestStep;
        slots.switchToSlotA();
        steadyA = steady (processor, sine).largestStep;
        processor.getStateInformation (savedWithA);
    }

    // Runs the audio thread in real time, continuing the signal, while swap() runs on this thread every `pauseMs`
    // plus the time it takes.
    template <typename Swap>
    Watch playWhile (double seconds, Swap&& swap, int pauseMs = 1)
    {
        std::atomic<bool> stop { false };
        Watch watch;

        std::thread audio ([&] {
            juce::AudioBuffer<float> input (2, blockSize), buffer (2, blockSize);
            const double blockMs = 1000.0 * blockSize / sampleRate;
            double due = juce::Time::getMillisecondCounterHiRes();

            while (! stop.load())
            {
                renderBlock (processor, sine, watch, input, buffer);
                due += blockMs;

                while (juce::Time::getMillisecondCounterHiRes() < due && ! stop.load())
                    std::this_thread::yield();
            } });

        const auto end = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;

        for (int round = 0; juce::Time::getMillisecondCounterHiRes() < end; ++round)
        {
            swap (round);
            juce::Thread::sleep (pauseMs);
        }

        stop.store (true);
        audio.join();
        return watch;
    }

    float steadyLimit() const { return std::max (steadyA, steadyB) * 1.05f; }

    VornaAudioProcessor processor;
    // One signal throughout: a jump in the input would show as a step of its own.
    Sine sine;
    float steadyA = 0.0f, steadyB = 0.0f;
    juce::MemoryBlock savedWithA;
};
} // namespace

TEST (StateSwapPlayback, SwitchesPastesLoadsAndRestoresNeverPassABlockUntreated)
{
    Playback playback;
    auto& processor = playback.processor;
    auto& slots = processor.getSlotBank();
    ASSERT_GT (playback.steadyA, 0.0f);
    ASSERT_GT (playback.steadyB, 0.0f);

    juce::String savedTag;
    slots.switchToSlotB();
    ASSERT_TRUE (processor.getPresetStore().saveUserPreset ("Drive Nine", savedTag).wasSaved());
    slots.switchToSlotA();
    const auto presetFile = processor.getPresetStore().getFileForPresetTag (savedTag);
    juce::MemoryBlock slotB;
    ASSERT_TRUE (slots.getSlotState (1, slotB));

    struct Case
    {
        const char* what;
        std::function<void (int)> swap;
    };

    const Case cases[] = {
        { "A/B switches", [&] (int round) { round % 2 == 0 ? slots.switchToSlotB() : slots.switchToSlotA(); } },
        { "host-state restores of the same state",
          [&] (int) { processor.setStateInformation (playback.savedWithA.getData(), (int) playback.savedWithA.getSize()); } },
        { "pastes into the active slot", [&] (int) { slots.setSlotState (slots.getActiveSlot(), slotB); } },
        { "preset loads", [&] (int) { processor.getPresetStore().loadPresetFile (presetFile); } },
    };

    for (const auto& c : cases)
    {
        const auto watch = playback.playWhile (0.6, c.swap);
        std::cout << c.what << ": " << watch.untreatedBlocks << " untreated of " << watch.blocks << " blocks, largest step "
                  << watch.largestStep << " (steady: " << playback.steadyA << " A, " << playback.steadyB << " B)\n";
        EXPECT_GT (watch.blocks, 50) << c.what;
        EXPECT_EQ (watch.untreatedBlocks, 0) << c.what << ": " << watch.untreatedBlocks << " of " << watch.blocks;
        EXPECT_LE (watch.largestStep, playback.steadyLimit())
            << c.what << ": steady steps " << playback.steadyA << " (A) and " << playback.steadyB << " (B)";

        processor.setStateInformation (playback.savedWithA.getData(), (int) playback.savedWithA.getSize());
    }
}

// Restores between two states whose in-between settings are far louder than either (input +30 against output
// -30), every 7 ms and as fast as they come, as presets stepped at key-repeat speed or a host undoing in a row.
TEST (StateSwapPlayback, RestoresInQuickSuccessionNeverPeakAboveEitherState)
{
    Playback playback;
    auto& processor = playback.processor;
    juce::MemoryBlock states[2];
    setValue (processor, nolSig::ParamIds::inputGain, -30.0f);
    setValue (processor, nolSig::ParamIds::vornaDrive, 0.0f);
    processor.getStateInformation (states[0]);
    setValue (processor, nolSig::ParamIds::inputGain, 30.0f);
    setValue (processor, nolSig::ParamIds::vornaDrive, 10.0f);
    setValue (processor, nolSig::ParamIds::outputGain, -30.0f);
    processor.getStateInformation (states[1]);

    auto restore = [&] (int which) { processor.setStateInformation (states[which].getData(), (int) states[which].getSize()); };
    restore (1);
    const float steadyB = steady (processor, playback.sine).largestMagnitude;
    restore (0);
    const float steadyA = steady (processor, playback.sine).largestMagnitude;

    for (int pauseMs : { 7, 1 })
    {
        const auto watch = playback.playWhile (
            0.5, [&] (int round) { restore (1 - round % 2); }, pauseMs);
        std::cout << "restores every " << pauseMs << " ms and more: peak " << watch.largestMagnitude << " (steady: " << steadyA
                  << " and " << steadyB << ")\n";
        EXPECT_GT (watch.blocks, 50);
        EXPECT_LE (watch.largestMagnitude, std::max (steadyA, steadyB) * 1.1220185f) << "restores every " << pauseMs << " ms";
        restore (0);
    }
}
