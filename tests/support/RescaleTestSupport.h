#pragma once

#include "ui/editor/rescale/RescaleEditor.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace vornaTest
{
// Stands in for the plug-in's real editor: 512 x 528, painted so that its scaling shows in a picture.
class StandInEditor final : public nolAaxAutomation::Editor
{
public:
    explicit StandInEditor (juce::AudioProcessor& processor);
    void paint (juce::Graphics& g) override;

    void setControlHighlight (ParameterControlHighlightInfo info) override { highlightedParameter = info.parameterIndex; }
    bool supportsHostMIDIControllerPresence (bool available) override { return available; }

    int highlightedParameter = -1;
};

// The scaling editor around a stand-in editor, as the processor will make it.
std::unique_ptr<nolRescale::Editor> makeScalingEditor (juce::AudioProcessor& processor,
                                                       juce::Font rowFont = juce::Font (18.0f));

// Plays the host: a desktop window whose content follows the editor's size (times the transform the host put
// on it), as a plug-in wrapper's window does, or ignores it, as a stubborn host does.
class HostWindow final : public juce::Component, private juce::ComponentListener
{
public:
    explicit HostWindow (std::unique_ptr<juce::AudioProcessorEditor> editor, bool follows = true);
    ~HostWindow() override;

    // Puts the window on the desktop at the top left of the main display, in front, and waits until it has the
    // focus.
    void show();

    juce::AudioProcessorEditor& getEditor() { return *editor; }

    bool follows;

private:
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;
    void followEditor();

    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

// The settings file of the product "VORNA", removed.
void removeInterfaceSizeFile();

// Writes "percent" into it.
void writeInterfaceSizeFile (int percent);
} // namespace vornaTest
