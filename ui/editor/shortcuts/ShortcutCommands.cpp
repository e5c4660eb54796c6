// What each keyboard shortcut's command does in the editor.

#include "ShortcutCommands.h"

#include "ShortcutKeys.h"
#include "processor/params/ParameterIds.h"

ShortcutCommands::ShortcutCommands (Wiring w)
    : wiring (std::move (w))
{
}

void ShortcutCommands::handleCommand (int commandId)
{
    using namespace nolUiShortcuts;

    // A dialog may have opened between the key and this posted command.
    if (wiring.isClosing || wiring.dialogs.isDialogOpen())
        return;

    switch (commandId)
    {
        case toggleSettingsPanelCommand:
        {
            const bool shown = wiring.settingsToggleButton.getToggleState();
            wiring.settingsToggleButton.setToggleState (! shown, juce::dontSendNotification);
            wiring.layers.setSettingsPanelVisible (! shown);
            break;
        }

        case switchSlotCommand:
        {
            auto& bank = wiring.processor.getSlotBank();

            if (bank.isStateA())
                bank.switchToSlotB();
            else
                bank.switchToSlotA();

            wiring.slots.showActiveSlot();
            break;
        }

        case toggleBypassCommand:
        {
            if (auto* bypass = wiring.processor.getParameterState().getParameter (nolSig::ParamIds::bypassOn))
            {
                bypass->beginChangeGesture();
                bypass->setValueNotifyingHost (bypass->getValue() < 0.5f ? 1.0f : 0.0f);
                bypass->endChangeGesture();
            }

            break;
        }

        case copySlotToOtherCommand:
            copySlotToOther();
            break;

        case presetMenuCommand:
            wiring.presetMenu.togglePresetMenu();
            break;

        case nextPresetCommand:
            wiring.click (&wiring.nextPresetButton);
            break;

        case previousPresetCommand:
            wiring.click (&wiring.prevPresetButton);
            break;

        default:
            break;
    }
}

void ShortcutCommands::copySlotToOther()
{
    auto& bank = wiring.processor.getSlotBank();
    const int active = bank.getActiveSlot();
    bool copied = false;

    // An exception leaving a key handler ends the host: a copy that throws (in practice out of memory) is a
    // copy that did not happen.
    try
    {
        copied = bank.copySlot (active, 1 - active);
    }
    catch (...)
    {
        copied = false;
    }

    // Only a copy that happened is acknowledged.
    if (copied)
    {
        wiring.slots.refreshSlotView (1 - active);
        wiring.layers.flashSlotButton (1 - active);
    }
}
