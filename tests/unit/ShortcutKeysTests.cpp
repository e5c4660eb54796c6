/*
 * Table test for actionForKey, which maps a key press and the shortcuts-enabled switch to a
 * KeyAction kind and a command id. Each row gives a character, key code, modifiers and the switch,
 * followed by the expected kind and id.
 */
#include "ui/editor/shortcuts/ShortcutKeys.h"

#include <gtest/gtest.h>

using nolUiShortcuts::actionForKey;
using Kind = nolUiShortcuts::KeyAction::Kind;

TEST (ShortcutKeys, KeysModifiersAndTheSwitchDecideTheAction)
{
    const auto none = juce::ModifierKeys();
    const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
    const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
    const auto alt = juce::ModifierKeys (juce::ModifierKeys::altModifier);
    const auto cmd = juce::ModifierKeys (juce::ModifierKeys::commandModifier);
    const auto ctrlShift = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier);

    struct Case
    {
        juce::juce_wchar character;
        int keyCode;
        juce::ModifierKeys mods;
        bool enabled;
        Kind kind;
        int command;
    };

    // Sets the key code to the upper-case character, so typed 'a' and caps-lock 'A' reach
    // actionForKey with the same code and differ only in character.
    const auto letter = [] (juce::juce_wchar c, juce::ModifierKeys m, bool on, Kind k, int id) {
        return Case { c, (int) juce::CharacterFunctions::toUpperCase (c), m, on, k, id };
    };
    // Arrows carry no character, only a key code.
    const auto arrow = [] (int code, juce::ModifierKeys m, bool on, Kind k, int id) { return Case { 0, code, m, on, k, id }; };
    const int right = juce::KeyPress::rightKey, left = juce::KeyPress::leftKey;

    // Shift does not block a letter ('P' matches 'p'). G toggles the panel even with the switch
    // off. Ctrl, Alt or Cmd turn any letter, G included, into no action.
    const Case cases[] = {
        letter ('i', none, true, Kind::command, 0xA5D1),
        letter ('a', none, true, Kind::command, 0xA5D2),
        letter ('b', none, true, Kind::command, 0xA5D3),
        letter ('c', none, true, Kind::command, 0xA5D4),
        letter ('p', none, true, Kind::command, 0xA5DA),
        letter ('P', shift, true, Kind::command, 0xA5DA),
        letter ('A', none, true, Kind::command, 0xA5D2), // caps lock
        arrow (right, shift, true, Kind::command, 0xA5DB),
        arrow (left, shift, true, Kind::command, 0xA5DC),
        // Off: only G acts.
        letter ('i', none, false, Kind::none, 0),
        letter ('c', none, false, Kind::none, 0),
        arrow (right, shift, false, Kind::none, 0),
        letter ('g', none, false, Kind::toggleSaturationPanel, 0),
        letter ('G', shift, true, Kind::toggleSaturationPanel, 0),
        // A letter with Ctrl, Alt or Cmd keeps its usual meaning.
        letter ('c', ctrl, true, Kind::none, 0),
        letter ('a', ctrl, true, Kind::none, 0),
        letter ('b', alt, true, Kind::none, 0),
        letter ('p', cmd, true, Kind::none, 0),
        letter ('C', ctrlShift, true, Kind::none, 0),
        letter ('g', ctrl, true, Kind::none, 0),
        letter ('\x03', ctrl, true, Kind::none, 0), // Ctrl+C as a control character
        // Nothing else.
        arrow (right, none, true, Kind::none, 0),
        arrow (juce::KeyPress::upKey, shift, true, Kind::none, 0),
        letter ('x', none, true, Kind::none, 0),
        letter ('1', none, true, Kind::none, 0),
    };

    for (const auto& c : cases)
    {
        // The label printed on a failure includes the raw modifier flags, so a failing row can be
        // identified.
        const auto action = actionForKey (juce::KeyPress (c.keyCode, c.mods, c.character), c.enabled);
        const auto name = juce::String::charToString (c.character) + " code " + juce::String (c.keyCode) + " mods " + juce::String (c.mods.getRawFlags()) + (c.enabled ? " on" : " off");
        EXPECT_EQ (action.kind, c.kind) << name;
        EXPECT_EQ (action.commandId, c.command) << name;
    }
}
