#pragma once

#include "processor/VornaAudioProcessor.h"

#include <array>
#include <optional>
#include <vector>

// The A/B state clipboard: one slot's state, copied in one editor and pasted in any editor of the same
// module in the host process, so that a sound moves from one instance to another.

// One slot's state block and what the copying editor showed for that slot.
struct StateClipboardContent
{
    juce::MemoryBlock stateBlob;
    juce::String presetTag;
    bool dirty = false;
    bool hasBaseline = false;
    std::vector<float> baseline;
};

// The process-wide record; every read and write holds its lock, which is never held while a processor is
// called.
class StateClipboard
{
public:
    StateClipboard() = default;

    StateClipboardContent read() const;
    void write (StateClipboardContent);
    void clear();

private:
    juce::CriticalSection lock;
    StateClipboardContent content;

    JUCE_DECLARE_NON_COPYABLE (StateClipboard)
};

// Made on first use, freed when the module unloads.
StateClipboard& getStateClipboard();

// What the copying editor shows for a slot: its tag, dirty mark and baseline.
struct ClipboardSlotView
{
    juce::String presetTag;
    bool dirty = false;
    bool hasBaseline = false;
    std::array<float, VornaAudioProcessor::numSlotParameters> baseline {};
};

// The content as the pasting instance takes it: the block checked like a slot of a project, the tag trimmed
// ("Factory/Default" when empty), the baseline 15 values in 0..1. The content is outside input there:
// nothing when the block is empty, larger than 1 MiB, unreadable, of another state type or holds values the
// processor would not take, or when a baseline is claimed but is not 15 finite values.
std::optional<StateClipboardContent> checkClipboardContent (const StateClipboardContent&,
                                                            juce::AudioProcessorValueTreeState& parameterState);

bool isClipboardUsable (const StateClipboard&, juce::AudioProcessorValueTreeState& parameterState);

// The slot's state (the live state for the active slot) with the editor's view of it. False, with the
// clipboard untouched, when the processor cannot give the slot's state.
bool copySlotToClipboard (VornaAudioProcessor&, int slot, const ClipboardSlotView&, StateClipboard&);

// Pastes the clipboard into the slot (live for the active slot; the bypass is kept). False, with nothing
// changed, when the clipboard is not usable or the processor refuses the state.
bool pasteClipboardToSlot (VornaAudioProcessor&, int slot, const StateClipboard&);
