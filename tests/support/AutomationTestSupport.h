#pragma once

#include "ui/editor/automation/AaxAutomationEditor.h"
#include "ui/editor/automation/AutomationTags.h"
#include "ui/editor/automation/GestureShield.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace vornaTest
{
// Makes the next processors believe they run under the given plug-in wrapper; restores it when done.
struct ScopedWrapperType
{
    explicit ScopedWrapperType (juce::AudioProcessor::WrapperType type)
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (type);
    }
    ~ScopedWrapperType() { juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined); }
};

// A processor with three parameters: "gain" and "flip" automatable, "fixed" not.
class TinyProcessor final : public juce::AudioProcessor
{
public:
    TinyProcessor();

    const juce::String getName() const override { return "Tiny"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    juce::AudioProcessorValueTreeState state;
};

// A 512 x 528 editor with controls for the automation-click lookups:
// - knob (bound to "gain") at (10, 10, 100, 100), with a label child at (20, 20, 40, 20) of the knob;
// - flip button (bound to "flip") at (120, 10, 60, 30);
// - a disabled group at (200, 10, 100, 100) holding a tagged child over its whole area;
// - a tagged group at (310, 10, 100, 100) holding a text field over its whole area;
// - bogus (property index 99) at (10, 120, 50, 50) and fixed (the non-automatable index) at (70, 120, 50, 50);
// - an untagged plain component at (130, 120, 50, 50).
class ControlsEditor final : public nolAaxAutomation::Editor
{
public:
    explicit ControlsEditor (juce::AudioProcessor& processor, juce::AudioProcessorValueTreeState& state);
    ~ControlsEditor() override;

    juce::Slider knob;
    juce::Label knobLabel;
    juce::ToggleButton flip;
    juce::Component disabledGroup, disabledChild, textGroup, bogus, fixed, plain;
    juce::TextEditor text;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> knobAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> flipAttachment;
};

// A key state for the injected query.
nolSig::platform::PhysicalKeyState keys (bool ctrl, bool windowsKey, bool left, bool shift = false, bool alt = false,
                                         bool right = false, bool middle = false);

// A mouse event on component at a point of its own.
juce::MouseEvent makeMouseEvent (juce::Component& component, juce::Point<int> position, juce::ModifierKeys mods);
} // namespace vornaTest
