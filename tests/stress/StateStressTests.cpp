// Host-thread state saves and restores against message-thread slot operations and audio-thread
// processing and automation. Built a second time under ThreadSanitizer (scripts/test.sh).

#include "processor/params/ParameterIds.h"
#include "processor/VornaAudioProcessor.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <thread>

namespace
{
// Slot A's and slot B's tones; two different values, so a save that swaps or blends the slots
// shows up as a wrong tone in savedStateKeepsTheSlots.
constexpr float toneInA = 2.0f;
constexpr float toneInB = 8.0f;

// Takes the value in the parameter's own units (tone 2, drive 10) and maps it into 0..1 with
// convertTo0to1 before setting it, so the host is notified as it would be for a real change.
void setValue (VornaAudioProcessor& processor, const char* id, float value)
{
    auto* p = processor.getParameterState().getParameter (id);
    p->setValueNotifyingHost (p->convertTo0to1 (value));
}

// The tone stored in a slot of a saved host state; NaN when the slot cannot be read.
float storedTone (const juce::XmlElement& root, const char* child)
{
    // The slot child holds base64 text of a binary-encoded XML state, so it is decoded in two
    // stages.
    juce::MemoryBlock block;

    // A missing child or failed base64 decode gives NaN, which compares unequal to any tone, so
    // the caller reports a mix-up instead of passing.
    if (auto* element = root.getChildByName (child); element == nullptr || ! block.fromBase64Encoding (element->getAllSubText()))
        return std::numeric_limits<float>::quiet_NaN();

    // The decoded block is parsed back into XML, then into a ValueTree; the child whose "id" is
    // the tone's ID holds the stored value.
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize()))
        return (float) (double) juce::ValueTree::fromXml (*xml).getChildWithProperty ("id", nolSig::ParamIds::vornaTone).getProperty ("value");

    return std::numeric_limits<float>::quiet_NaN();
}

// Every save must keep each slot's own marker and tag, whatever runs alongside it.
bool savedStateKeepsTheSlots (const juce::MemoryBlock& saved, juce::String& problem)
{
    // Reads the whole saved host state; a null root means the save was not readable binary XML.
    const auto root = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());

    if (root == nullptr)
    {
        problem = "unreadable save";
        return false;
    }

    const float a = storedTone (*root, "STATE_A"), b = storedTone (*root, "STATE_B");

    // Compared exactly, so any change to a slot's stored tone counts as a failure, not only a full
    // swap.
    if (a != toneInA || b != toneInB)
        problem = "slot states mixed up: A tone " + juce::String (a) + ", B tone " + juce::String (b);
    else if (root->getStringAttribute ("slotPresetA") != "Stress/A" || root->getStringAttribute ("slotPresetB") != "Stress/B")
        problem = "slot tags mixed up";

    // Only the two checks above write `problem`, so the caller must pass an empty string; a
    // leftover message makes even a good save return false.
    return problem.isEmpty();
}
} // namespace

TEST (StateStress, HostStateCallsNeverLoseASlot)
{
    VornaAudioProcessor processor;
    processor.setPlayConfigDetails (2, 2, 48000.0, 256);
    // Prepared before any thread starts, so the audio thread's first processBlock runs on a
    // prepared processor.
    processor.prepareToPlay (48000.0, 256);

    // Slot A carries tone 2, slot B tone 8; nothing below ever changes a slot's tone.
    setValue (processor, nolSig::ParamIds::vornaTone, toneInA);
    // Tag and baseline are set while slot A is active; the switch to B that follows leaves A
    // holding tone 2.
    processor.getSlotBank().setSlotPresetTag (0, "Stress/A");
    processor.getSlotBank().captureSlotBaseline (0);
    processor.getSlotBank().switchToSlotB();
    setValue (processor, nolSig::ParamIds::vornaTone, toneInB);
    processor.getSlotBank().setSlotPresetTag (1, "Stress/B");
    processor.getSlotBank().captureSlotBaseline (1);
    // Slot A is active again when the threads start, so the live tone begins at 2.
    processor.getSlotBank().switchToSlotA();

    juce::MemoryBlock reference;
    // This first save, taken with no other thread running, is both the sanity check below and one
    // of the states the host thread restores.
    processor.getStateInformation (reference);
    juce::String problem;
    ASSERT_TRUE (savedStateKeepsTheSlots (reference, problem)) << problem;

    std::atomic<bool> stop { false };
    std::atomic<int> hostRounds { 0 }, audioBlocks { 0 };
    juce::String hostProblem;

    std::thread host ([&] {
        juce::MemoryBlock saved;

        // The host loop stops at the first problem; only this thread writes hostProblem until it
        // is joined.
        while (! stop.load() && hostProblem.isEmpty())
        {
            processor.getStateInformation (saved);

            if (! savedStateKeepsTheSlots (saved, hostProblem))
                break;

            // Mostly saves, as hosts do; now and then a restore of the last save or of the first one.
            if (const int round = ++hostRounds; round % 4 == 0)
            {
                // Every fourth round restores: rounds 8, 16, … restore the last save, rounds 4,
                // 12, … the first one.
                const auto& toRestore = (round % 8 == 0) ? saved : reference;
                processor.setStateInformation (toRestore.getData(), (int) toRestore.getSize());
            }
        } });

    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        std::minstd_rand random (7);
        // Only Level is automated; it is not the tone, so the slots' stored tones stay 2 and 8.
        auto* level = processor.getParameterState().getParameter (nolSig::ParamIds::vornaLevel);

        while (! stop.load())
        {
            buffer.clear();
            buffer.setSample (0, 0, 0.5f);
            // Any normalised value from 0 to 0.999, set from the audio thread as host automation
            // would be.
            level->setValueNotifyingHost ((float) (random() % 1000) / 1000.0f); // automation
            processor.processBlock (buffer, midi);
            ++audioBlocks;
        } });

    const auto end = juce::Time::getMillisecondCounter() + 1500;
    std::minstd_rand random (11);

    for (int round = 0; juce::Time::getMillisecondCounter() < end; ++round)
    {
        // Cases 0–6 each come up with 1 in 12 odds; remainders 7–11 fall to the default, so plain
        // A/B switches make up 5 in 12 of the operations.
        switch (random() % 12)
        {
            case 0:
                processor.getSlotBank().switchToSlotA();
                break;
            case 1:
                processor.getSlotBank().switchToSlotB();
                break;
            case 2:
                // Copies a slot onto itself (0 to 0 or 1 to 1), so the save is disturbed without
                // any tone changing.
                processor.getSlotBank().copySlot (round % 2, round % 2);
                break;
            case 3:
                // The padded tag still has to be saved as "Stress/A", or the tag check in
                // savedStateKeepsTheSlots fails.
                processor.getSlotBank().setSlotPresetTag (0, "  Stress/A ");
                processor.getSlotBank().setSlotPresetTag (1, "Stress/B");
                break;
            case 4:
                processor.getSlotBank().captureSlotBaseline (processor.getSlotBank().isStateA() ? 0 : 1);
                break;
            case 5:
            {
                // Paste a slot back into itself, as the editor's clipboard would.
                juce::MemoryBlock block;
                const int slot = (int) (random() % 2);

                // The paste is tried only when the read succeeded, and the paste must then
                // succeed.
                if (processor.getSlotBank().getSlotState (slot, block))
                    EXPECT_TRUE (processor.getSlotBank().setSlotState (slot, block));

                break;
            }
            case 6:
                // Runs this thread's message loop for about 1 ms, so anything posted to it runs
                // while the other threads are still busy.
                juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
                break;
            default:
                (round % 2 == 0) ? processor.getSlotBank().switchToSlotA() : processor.getSlotBank().switchToSlotB();
                break;
        }
    }

    // Both workers check `stop` at the top of their loops, so both joins end.
    stop.store (true);
    host.join();
    audio.join();

    EXPECT_TRUE (hostProblem.isEmpty()) << hostProblem.toStdString();
    EXPECT_GT (hostRounds.load(), 0);
    EXPECT_GT (audioBlocks.load(), 0);

    juce::MemoryBlock last;
    processor.getStateInformation (last);
    EXPECT_TRUE (savedStateKeepsTheSlots (last, problem)) << problem;
    // With every thread joined, the live tone must be the active slot's tone, mapped back to real
    // units by convertFrom0to1.
    EXPECT_FLOAT_EQ (processor.getParameterState().getParameter (nolSig::ParamIds::vornaTone)->convertFrom0to1 (processor.getParameterState().getParameter (nolSig::ParamIds::vornaTone)->getValue()),
                     processor.getSlotBank().isStateA() ? toneInA : toneInB);
}

TEST (StateStress, PresetLoadsNeverMixWithHostStateCalls)
{
    VornaAudioProcessor processor;
    processor.setPlayConfigDetails (2, 2, 48000.0, 256);
    processor.prepareToPlay (48000.0, 256);

    // Two user presets whose tone tells them apart; the factory default has tone 5.
    const std::map<juce::String, float> toneOfTag { { "Factory/Default", 5.0f }, { "User/Three", 3.0f }, { "User/Seven", 7.0f } };
    auto& store = *(&processor.getPresetStore());

    // Only the User presets are written, each saving the live parameters with its own tone; the
    // factory default is only loaded.
    for (const auto& [tag, tone] : toneOfTag)
    {
        if (tag.startsWith ("User/"))
        {
            setValue (processor, nolSig::ParamIds::vornaTone, tone);
            ASSERT_TRUE (store.savePresetFile (store.getFileForPresetTag (tag)).wasSaved()) << tag;
        }
    }

    // Starting from the factory default means the first save carries "Factory/Default" with tone
    // 5, a pair the map accepts.
    ASSERT_TRUE (store.loadPresetFile (store.getFileForPresetTag ("Factory/Default")));

    std::atomic<bool> stop { false };
    std::atomic<int> hostRounds { 0 };
    juce::String hostProblem;

    std::thread host ([&] {
        juce::MemoryBlock saved, first;

        while (! stop.load() && hostProblem.isEmpty())
        {
            processor.getStateInformation (saved);
            const auto root = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());

            if (root == nullptr)
            {
                hostProblem = "unreadable save";
                break;
            }

            // The active slot's tag and values must come from the same preset.
            const auto tag = root->getStringAttribute ("slotPresetA");
            const auto found = toneOfTag.find (tag);

            // A tag missing from the map, or a tone that belongs to another tag, means one save
            // mixed two presets.
            if (found == toneOfTag.end() || storedTone (*root, "STATE_A") != found->second)
                hostProblem = "tag " + tag + " saved with tone " + juce::String (storedTone (*root, "STATE_A"));

            // The first save is kept; every fifth round restores it, so host restores race the
            // preset loads as well.
            if (first.isEmpty())
                first = saved;

            if (++hostRounds % 5 == 0)
                processor.setStateInformation (first.getData(), (int) first.getSize());
        } });

    const auto end = juce::Time::getMillisecondCounter() + 1000;

    for (int round = 0; juce::Time::getMillisecondCounter() < end; ++round)
    {
        // Loads alternate between tones 3 and 7, and rounds 0, 7, 14, … also save a preset file
        // while the host thread runs.
        EXPECT_TRUE (store.loadPresetFile (store.getFileForPresetTag (round % 2 == 0 ? "User/Three" : "User/Seven")));

        if (round % 7 == 0)
            EXPECT_TRUE (store.savePresetFile (store.getFileForPresetTag ("User/Copy")).wasSaved());
    }

    stop.store (true);
    host.join();

    EXPECT_TRUE (hostProblem.isEmpty()) << hostProblem.toStdString();
    EXPECT_GT (hostRounds.load(), 0);
}
