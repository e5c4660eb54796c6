#pragma once

#include "processor/state/KeyboardShortcutSwitch.h"
#include "processor/state/SlotBank.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace nolSig::state
{
// The host state "VORNAStateV1": both slots with their blocks, tags, flags and baselines, the active slot, bypass
// and the keyboard-shortcut switch, in the framework's binary XML form. Reading takes outside input: anything
// damaged, hostile or half valid leaves the current state as it is.
class HostStateCodec
{
public:
    HostStateCodec (SlotBank& slots, juce::AudioProcessorValueTreeState& parameterState, KeyboardShortcutSwitch& shortcuts);

    void write (juce::MemoryBlock& destData);
    void read (const void* data, int sizeInBytes);

private:
    RestoredSlot readSlot (const juce::XmlElement& root, int slot);

    SlotBank& slots;
    juce::AudioProcessorValueTreeState& parameterState;
    KeyboardShortcutSwitch& shortcuts;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HostStateCodec)
};
} // namespace nolSig::state
