/*
 * Maps a key press to what the editor should do. A small letter table covers the plain-letter
 * commands, and actionForKey checks, in order, the G key, the shortcuts switch, the rule about
 * modifiers on letters and finally the Shift arrows.
 */
#include "ShortcutKeys.h"

namespace nolUiShortcuts
{
namespace
{
int commandForLetter (juce::juce_wchar lower)
{
    switch (lower)
    {
        case 'i':
            return toggleSettingsPanelCommand;
        case 'a':
            return switchSlotCommand;
        case 'b':
            return toggleBypassCommand;
        case 'c':
            return copySlotToOtherCommand;
        case 'p':
            return presetMenuCommand;
        default:
            // Zero means no command; every CommandId is nonzero, so actionForKey can test for id
            // != 0.
            return 0;
    }
}
} // namespace

KeyAction actionForKey (const juce::KeyPress& key, bool shortcutsEnabled)
{
    const auto mods = key.getModifiers();
    const bool letterModifiers = mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown();
    const auto lower = juce::CharacterFunctions::toLowerCase (key.getTextCharacter());

    // This check comes before the switch, so G works with shortcuts off; Shift+G counts too, since
    // Shift is not one of letterModifiers.
    if (! letterModifiers && lower == 'g')
        return { KeyAction::Kind::toggleSaturationPanel, 0 };

    if (! shortcutsEnabled)
        return {};

    if (! letterModifiers)
        if (const int id = commandForLetter (lower); id != 0)
            return { KeyAction::Kind::command, id };

    // Reached even with Ctrl, Alt or Cmd held, so Ctrl+Shift+Right still gives the next preset;
    // only Shift is required here.
    if (mods.isShiftDown())
    {
        if (key.getKeyCode() == juce::KeyPress::rightKey)
            return { KeyAction::Kind::command, nextPresetCommand };

        if (key.getKeyCode() == juce::KeyPress::leftKey)
            return { KeyAction::Kind::command, previousPresetCommand };
    }

    return {};
}

} // namespace nolUiShortcuts
