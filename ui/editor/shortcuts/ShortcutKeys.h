#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's keyboard shortcuts: which key sends which command.
namespace nolUiShortcuts
{
// The commands a shortcut sends to the editor's handleCommandMessage.
enum CommandId : int
{
    toggleSettingsPanelCommand = 0xA5D1,
    switchSlotCommand = 0xA5D2,
    toggleBypassCommand = 0xA5D3,
    copySlotToOtherCommand = 0xA5D4,
    presetMenuCommand = 0xA5DA,
    nextPresetCommand = 0xA5DB,
    previousPresetCommand = 0xA5DC
};

struct KeyAction
{
    enum class Kind
    {
        none,
        toggleSaturationPanel,
        command
    };

    Kind kind = Kind::none;
    int commandId = 0;
};

// What a key does. G toggles the saturation panel whether shortcuts are on or not; I, A, B, C and P (either
// case, Shift allowed) and Shift + left or right arrow send their command while shortcuts are on. A letter
// held with Ctrl, Alt or Cmd is never a shortcut, so that Ctrl+C or Ctrl+A keep their usual meaning.
KeyAction actionForKey (const juce::KeyPress&, bool shortcutsEnabled);

} // namespace nolUiShortcuts
