#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace vornaHost
{
// The smallest view a host window gives a plug-in: a window that keeps a toolbar wider than a small editor
// gives the view more than it asked for. 0 for no limit.
struct MinimumViewSize
{
    int width = 0, height = 0;
};

// A plug-in's editor in a desktop window of its own, as a DAW shows it. The window follows the size the
// plug-in asks for, but never below its minimum view size: then the view gets the minimum in that axis.
// Deleting the window closes the editor.
class HostedEditorWindow final : public juce::Component, private juce::ComponentListener
{
public:
    HostedEditorWindow (juce::AudioPluginInstance& plugin, juce::Point<int> screenPosition, MinimumViewSize minimum = {});
    ~HostedEditorWindow() override;

    juce::AudioProcessorEditor* getEditor() const noexcept { return editor.get(); }
    juce::Rectangle<int> getEditorScreenBounds() const;

    // Pumps the message loop until the editor has the size, or the time is up; returns whether it has.
    bool waitForEditorSize (int width, int height, int timeoutMs = 4000);

private:
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void componentChildrenChanged (juce::Component&) override;
    // Grows the component to the minimum view size; true when it was smaller.
    bool growToMinimum (juce::Component&);

    MinimumViewSize minimum;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

// Pumps the message loop for a while.
void pumpMessages (int milliseconds);
} // namespace vornaHost
