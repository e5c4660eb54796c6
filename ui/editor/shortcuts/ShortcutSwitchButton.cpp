/*
 * Shows and flips the shortcuts switch from the info panel button. toggleShortcutsSwitch writes
 * the new value, tells the other editors of the same wrapper type, then calls
 * updateShortcutsButton to redraw the button.
 */
#include "ShortcutSwitchButton.h"

#include "ShortcutRegistry.h"
#include "ShortcutSwitchFile.h"
#include "ui/editor/EditorButtonColours.h"

namespace nolUiShortcuts
{
void updateShortcutsButton (VornaAudioProcessor& audioProcessor, BarButton& shortcutsButton)
{
    const bool enabled = audioProcessor.getKeyboardShortcutSwitch().isEnabled();
    shortcutsButton.setToggleState (enabled, juce::dontSendNotification);

    const auto colours = getButtonStateColours (enabled);
    shortcutsButton.setCustomColours (colours.first, colours.second);
}

void toggleShortcutsSwitch (VornaAudioProcessor& audioProcessor, BarButton& shortcutsButton)
{
    auto& state = audioProcessor.getKeyboardShortcutSwitch().word();
    // Bit 0 holds the current on/off value, so the new value is its opposite: a state of 3 (on)
    // gives enabled false.
    const bool enabled = (state.load() & 1) == 0;

    writeShortcutsEnabled (&state, getShortcutsSettingsFile ("VORNA"), enabled);

    if (audioProcessor.wrapperType != juce::AudioProcessor::wrapperType_Standalone)
        notifyShortcutsChanged (getShortcutsRegistry(), &state, "VORNA", (int) audioProcessor.wrapperType, enabled);

    updateShortcutsButton (audioProcessor, shortcutsButton);
}
} // namespace nolUiShortcuts
