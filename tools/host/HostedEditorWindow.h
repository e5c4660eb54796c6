#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace vornaHost
{
// A plug-in's editor in a desktop window of its own, as a DAW shows it. The window follows the size the
// plug-in asks for. Deleting the window closes the editor.
class HostedEditorWindow final : public juce::Component, private juce::ComponentListener
{
public:
    HostedEditorWindow (juce::AudioPluginInstance& plugin, juce::Point<int> screenPosition);
    ~HostedEditorWindow() override;

    juce::AudioProcessorEditor* getEditor() const noexcept { return editor.get(); }
    juce::Rectangle<int> getEditorScreenBounds() const;

    // Pumps the message loop until the editor has the size, or the time is up; returns whether it has.
    bool waitForEditorSize (int width, int height, int timeoutMs = 4000);

private:
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;

    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

// Pumps the message loop for a while.
void pumpMessages (int milliseconds);
} // namespace vornaHost
