// What reaches the editor from the framework (clicks, visibility, timer, the processor's
// change message, the call-out boxes going) and which collaborator it goes to.

#include "VornaAudioProcessorEditor.h"

#include "EditorButtonColours.h"
#include "processor/params/ParameterIds.h"
#include "ui/editor/shortcuts/ShortcutSwitchButton.h"

namespace ParamIds = nolSig::ParamIds;

namespace
{
// The maker's pages; the real addresses are still to be set.
const char* const manualAddress = "https://nolsig.example/manuals";
const char* const websiteAddress = "https://nolsig.example/vorna";
} // namespace

//==============================================================================
void VornaAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    // Once teardown has begun, clicks are dropped, so no collaborator is reached while the editor
    // is going away.
    if (isClosing)
        return;

    // Every bar button except the preset display is acknowledged with a flash at a peak alpha of
    // 0.4; the display opens the preset menu instead, so it gets no flash.
    if (auto* bar = dynamic_cast<BarButton*> (button); bar != nullptr && bar != &presetDisplay)
        panelLayers.flashButton (bar, 0.4f);

    if (button == &slotAButton || button == &slotBButton)
    {
        if (button == &slotAButton)
            audioProcessor.getSlotBank().switchToSlotA();
        else
            audioProcessor.getSlotBank().switchToSlotB();

        // The slot mirror then shows the slot that the slot bank reports as active, which may
        // differ from the one requested.
        slotMirror.showActiveSlot();
    }
    else if (button == &prevPresetButton || button == &nextPresetButton)
    {
        // Next passes +1 and previous passes -1 to the navigator.
        presetNavigator.stepPreset (button == &nextPresetButton ? 1 : -1);
    }
    else if (button == &presetDisplay)
    {
        presetMenu.togglePresetMenu();
    }
    else if (button == &manualButton || button == &websiteButton)
    {
        // The link opener may be empty, so it is checked first; the manual button opens the manual
        // page and the website button opens the site.
        if (openLink)
            openLink (juce::URL (button == &manualButton ? manualAddress : websiteAddress));
    }
    else if (button == &shortcutsButton)
    {
        nolUiShortcuts::toggleShortcutsSwitch (audioProcessor, shortcutsButton);
    }
    else if (button == &limiterModeButton)
    {
        // The limiter mode has no attachment: the parameter is cycled here, and its text is
        // updated straight after.
        cycleChoiceParameter (audioProcessor.getParameterState(), ParamIds::limiterButton);
        parameterViews.updateLimiterModeText();
    }
    else if (button == &channelModeButton)
    {
        // After the button's attachment has changed the parameter.
        juce::MessageManager::callAsync (
            [safe = juce::Component::SafePointer<VornaAudioProcessorEditor> (this)] {
                // The safe pointer becomes null if the editor is deleted before the posted message
                // runs, and the isClosing check covers a teardown that is already under way.
                if (safe != nullptr && ! safe->isClosing)
                    safe->parameterViews.updateChannelModeText();
            });
    }
}

void VornaAudioProcessorEditor::handleCommandMessage (int commandId) { shortcutCommands.handleCommand (commandId); }

void VornaAudioProcessorEditor::setSettingsPanelVisible (bool show) { panelLayers.setSettingsPanelVisible (show); }

// A press on the editor's own background goes to the panel layers; true marks it as coming from
// the editor rather than from the global closer.
void VornaAudioProcessorEditor::mouseDown (const juce::MouseEvent& e) { panelLayers.handleCloseClick (e, true); }

//==============================================================================
void VornaAudioProcessorEditor::visibilityChanged()
{
    if (isClosing)
        return;

    // On showing, the channel text is refreshed, the 16 ms timer (about 62 ticks a second) starts,
    // and the tick is restarted and run once, so the views are current at once instead of one
    // interval later.
    if (isShowing())
    {
        parameterViews.updateChannelModeText();
        startTimer (16);
        refreshTick.restart();
        timerCallback();

        // A change signalled while the editor was hidden.
        if (slotNamesChanged.load())
            triggerAsyncUpdate();
    }
    else
    {
        // A hidden editor stops ticking; the timer restarts when it shows again.
        stopTimer();
    }
}

// A new parent can show or hide the editor without a visibility call on the editor itself, so the
// same check runs here.
void VornaAudioProcessorEditor::parentHierarchyChanged() { visibilityChanged(); }

void VornaAudioProcessorEditor::timerCallback()
{
    if (isClosing)
        return;

    refreshTick.tick();
}

void VornaAudioProcessorEditor::refreshParameterViews()
{
    parameterViews.refreshParameterViews();
    slotMirror.followDirtyFlag();
}

void VornaAudioProcessorEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (isClosing)
        return;

    // Only the processor's own broadcasts count, and only while a message manager exists, because
    // triggerAsyncUpdate posts a message.
    if (source == &audioProcessor && juce::MessageManager::getInstanceWithoutCreating() != nullptr)
    {
        // The flag is set before the trigger, so the handler finds it; if the editor is hidden,
        // the flag stays set until visibilityChanged runs it.
        slotNamesChanged.store (true);
        triggerAsyncUpdate();
    }
}

void VornaAudioProcessorEditor::handleAsyncUpdate()
{
    // While hidden the change stays pending; showing the editor runs it (visibilityChanged).
    if (isClosing || ! isShowing())
        return;

    // exchange clears the flag and reports whether it was set, so several triggers before one
    // handler run lead to a single follow.
    if (! slotNamesChanged.exchange (false))
        return;

    slotMirror.followProcessor();
    repaint();
}

//==============================================================================
void VornaAudioProcessorEditor::componentVisibilityChanged (juce::Component& c)
{
    // Only call-out boxes showing or hiding matter here.
    if (isClosing || dynamic_cast<juce::CallOutBox*> (&c) == nullptr)
        return;

    // The 1 ms delay lets the box finish showing or hiding before the hover locks are weighed,
    // since the release skips them while the preset box still shows.
    juce::Timer::callAfterDelay (1,
                                 [safe = juce::Component::SafePointer<VornaAudioProcessorEditor> (this)] {
                                     if (safe != nullptr && ! safe->isClosing)
                                         safe->presetMenu.releasePresetMenuHoverLocks();
                                 });
}

void VornaAudioProcessorEditor::componentBeingDeleted (juce::Component& c)
{
    if (isClosing)
        return;

    // Each menu drops its reference if the deleted component is its box, and the hover locks are
    // then released.
    presetMenu.forgetBox (c);
    stateMenu.forgetBox (c);
    presetMenu.releasePresetMenuHoverLocks();
}
