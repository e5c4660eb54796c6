#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Slot states that arrive from outside (a project, the state clipboard of another instance): checked like a
// saved host state before the processor takes them.
namespace nolSig::state
{
// The slot's tree: every PARAM known and numeric, filter-off values migrated, missing parameters added with
// their defaults, values clamped, slot-only properties and the bypass removed. Invalid when any check fails.
juce::ValueTree readOutsideSlotTree (const juce::XmlElement& xml, juce::AudioProcessorValueTreeState& parameterState);

// The same for a slot state block of 1 byte to 1 MiB whose root is exactly the parameter state's type; the
// checked tree is written to `out`. False leaves `out` empty.
bool checkOutsideSlotBlock (const juce::MemoryBlock& block, juce::AudioProcessorValueTreeState& parameterState,
                            juce::MemoryBlock& out);
} // namespace nolSig::state
