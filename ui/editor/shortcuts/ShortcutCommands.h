#pragma once

#include "ui/editor/dialogs/DialogHostStack.h"
#include "ui/editor/panels/PanelLayers.h"
#include "ui/editor/presets/PresetMenu.h"
#include "ui/editor/slots/SlotMirror.h"

#include <functional>

// What the keyboard shortcuts do once their command reaches the editor: the settings panel, the A/B switch,
// bypass, the copy to the other slot, the preset menu and the preset arrows. Nothing acts while a dialog
// is open or the editor is closing.
class ShortcutCommands
{
public:
    struct Wiring
    {
        VornaAudioProcessor& processor;
        juce::Button& settingsToggleButton;
        juce::Button& prevPresetButton;
        juce::Button& nextPresetButton;
        SlotMirror& slots;
        PanelLayers& layers;
        PresetMenu& presetMenu;
        DialogHostStack& dialogs;
        const bool& isClosing;
        // A click on one of the editor's buttons, as the arrows' shortcuts act like the arrows.
        std::function<void (juce::Button*)> click;
    };

    explicit ShortcutCommands (Wiring);

    void handleCommand (int commandId);

private:
    void copySlotToOther();

    Wiring wiring;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShortcutCommands)
};
