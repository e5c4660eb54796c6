#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class VornaAudioProcessorEditor;

namespace nolUiShortcuts
{
// The editor's key listener. G toggles the saturation panel; the shortcut commands are not handled yet, so
// their keys pass on to the host. Keys typed into a text field are never taken.
class InfoKeyListener final : public juce::KeyListener
{
public:
    explicit InfoKeyListener (VornaAudioProcessorEditor& editor);

    bool keyPressed (const juce::KeyPress&, juce::Component*) override;

private:
    juce::Component::SafePointer<VornaAudioProcessorEditor> editor;
};
} // namespace nolUiShortcuts
