#pragma once

#include "processor/VornaAudioProcessor.h"
#include "ui/kit/BarButton.h"

#include <array>

struct VornaAudioProcessorEditorTestAccess;

// The editor's copy of the processor's A/B slots: which slot is current, each slot's preset tag, changed
// flag and baseline, kept in step with the processor's slot bank; and what shows them: the A and B buttons'
// active state and the preset display's text (" *" once the slot was changed).
class SlotMirror
{
public:
    static constexpr int numSlotParameters = VornaAudioProcessor::numSlotParameters;

    struct Entry
    {
        juce::String presetTag { "Factory/Default" };
        bool dirty = false;
        std::array<float, numSlotParameters> baseline {};
        bool hasBaseline = false;
    };

    // A preset that "<" or ">" could not load: the arrows go on from it while the slot and its tag are
    // still those it was tried from.
    struct TriedPreset
    {
        juce::String tag, slotTag;
        int slot = -1;
    };

    SlotMirror (VornaAudioProcessor&, juce::Component& editor, BarButton& presetDisplay, BarButton& slotAButton,
                BarButton& slotBButton);

    int getCurrentSlot() const noexcept { return currentSlot; }
    const Entry& getEntry (int slot) const { return slotMirror[(size_t) juce::jlimit (0, 1, slot)]; }
    // The current slot's preset tag, trimmed.
    juce::String currentPresetTag() const { return getEntry (currentSlot).presetTag.trim(); }

    // Looks up the slot parameters, whose values a baseline derived from a stored tree is made of.
    void cacheParameters();
    // The slot the processor is on, taken when the editor is built; the A and B buttons show it.
    void takeActiveSlotAtStart();
    // Both slots mirrored from the processor as the editor opens.
    void setUp();

    void syncSlotFromProcessor (int slot);
    void rebaselineSlot (int slot);
    bool mirrorSlotBaseline (int slot);
    void refreshSlotPresetTag (int slot);
    void refreshSlotView (int slot);
    // A loaded preset's tag, for the slot and the processor's slot bank.
    void setPresetTag (int slot, const juce::String& tag);
    // After a slot switch: the buttons, tag, mirror and display of the slot the processor is on.
    void showActiveSlot();
    // After the processor's change message: the active slot, both tags, flags and baselines.
    void followProcessor();
    // The current slot's changed flag, as the refresh tick polls it.
    void followDirtyFlag();
    void updatePresetDisplay();

    const TriedPreset& getTriedPreset() const noexcept { return triedPreset; }
    void setTriedPreset (TriedPreset tried) { triedPreset = std::move (tried); }
    void forgetTriedPreset() { triedPreset = {}; }

private:
    friend struct VornaAudioProcessorEditorTestAccess;

    VornaAudioProcessor& audioProcessor;
    juce::Component& editor;
    BarButton& presetDisplay;
    BarButton& slotAButton;
    BarButton& slotBButton;

    int currentSlot = 0;
    std::array<Entry, 2> slotMirror;
    TriedPreset triedPreset;
    std::array<juce::RangedAudioParameter*, numSlotParameters> slotParameters {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SlotMirror)
};
