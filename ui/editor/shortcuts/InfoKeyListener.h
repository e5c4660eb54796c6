#pragma once

#include "ShortcutKeys.h"

#include <functional>

namespace nolUiShortcuts
{
// The editor's key listener. It is handed what it asks and does, and consumes a key only when it acted on
// it; it acts on no key while the focus is in a text field or a dialog is open, nor once the editor is gone.
class InfoKeyListener final : public juce::KeyListener
{
public:
    struct Actions
    {
        std::function<bool()> shortcutsEnabled;
        std::function<bool()> isDialogOpen;
        std::function<void()> toggleSaturationPanel;
        // The editor's handleCommandMessage, called directly.
        std::function<void (int commandId)> runCommand;
    };

    InfoKeyListener (juce::Component& editor, Actions);
    ~InfoKeyListener() override;

    bool keyPressed (const juce::KeyPress&, juce::Component* originatingComponent) override;

private:
    juce::Component::SafePointer<juce::Component> editor;
    Actions actions;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoKeyListener)
};
} // namespace nolUiShortcuts
