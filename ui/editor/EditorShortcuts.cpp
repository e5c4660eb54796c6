// The commands the editor's keyboard shortcuts send.

#include "VornaAudioProcessorEditor.h"

#include "processor/params/ParameterIds.h"
#include "ui/editor/shortcuts/ShortcutKeys.h"

void VornaAudioProcessorEditor::handleCommandMessage (int commandId)
{
    using namespace nolUiShortcuts;

    // A dialog may have opened between the key and this posted command.
    if (isClosing || isDialogOpen())
        return;

    switch (commandId)
    {
        case toggleSettingsPanelCommand:
        {
            const bool shown = settingsToggleButton.getToggleState();
            settingsToggleButton.setToggleState (! shown, juce::dontSendNotification);
            setSettingsPanelVisible (! shown);
            break;
        }

        case switchSlotCommand:
        {
            auto& bank = audioProcessor.getSlotBank();

            if (bank.isStateA())
                bank.switchToSlotB();
            else
                bank.switchToSlotA();

            showActiveSlot();
            break;
        }

        case toggleBypassCommand:
        {
            if (auto* bypass = audioProcessor.getParameterState().getParameter (nolSig::ParamIds::bypassOn))
            {
                bypass->beginChangeGesture();
                bypass->setValueNotifyingHost (bypass->getValue() < 0.5f ? 1.0f : 0.0f);
                bypass->endChangeGesture();
            }

            break;
        }

        case copySlotToOtherCommand:
        {
            const int active = audioProcessor.getSlotBank().getActiveSlot();
            bool copied = false;

            // An exception leaving a key handler ends the host: a copy that throws (in practice out of
            // memory) is a copy that did not happen.
            try
            {
                copied = audioProcessor.getSlotBank().copySlot (active, 1 - active);
            }
            catch (...)
            {
                copied = false;
            }

            // Only a copy that happened is acknowledged.
            if (copied)
            {
                refreshSlotView (1 - active);
                flashSlotButton (1 - active);
            }

            break;
        }

        case presetMenuCommand:
            togglePresetMenu();
            break;

        case nextPresetCommand:
            buttonClicked (&nextPresetButton);
            break;

        case previousPresetCommand:
            buttonClicked (&prevPresetButton);
            break;

        default:
            break;
    }
}
