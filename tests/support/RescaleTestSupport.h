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

// The smallest window a host keeps (a toolbar wider than a small editor); 0 for no limit.
struct MinimumWindowSize
{
    int width = 0, height = 0;
};

// Plays the host: a desktop window whose content follows the editor's size (times the transform the host put
// on it), as a plug-in wrapper's window does, or ignores it, as a stubborn host does. A following window kept
// larger by its minimum size stretches the editor to fill it, as the wrapper does when the host tells it
// its window's size.
class HostWindow final : public juce::Component, private juce::ComponentListener
{
public:
    explicit HostWindow (std::unique_ptr<juce::AudioProcessorEditor> editor, bool follows = true,
                         MinimumWindowSize minimum = {});
    ~HostWindow() override;

    // Puts the window on the desktop at the top left of the main display, in front, and waits until it has the
    // focus.
    void show();

    juce::AudioProcessorEditor& getEditor() { return *editor; }

    bool follows;
    const MinimumWindowSize minimum;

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
