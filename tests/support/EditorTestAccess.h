/*
 * Gives tests direct access to the editor's private collaborators, the state they keep and its
 * widgets, through static functions that each take the editor and return a reference into it. A
 * write through one of these references changes the live editor, so a test can set up a state
 * without going through the editor's own methods.
 */
#pragma once

#include "ui/editor/VornaAudioProcessorEditor.h"

// What the tests reach below the editor's surface: its widgets and its collaborators, with the state they
// keep.
struct VornaAudioProcessorEditorTestAccess
{
    using E = VornaAudioProcessorEditor;

    // Collaborators.
    static SlotMirror& slots (E& e) { return e.slotMirror; }
    static PresetNavigator& navigator (E& e) { return e.presetNavigator; }
    static PresetMenu& presetMenu (E& e) { return e.presetMenu; }
    static PresetActions& presetActions (E& e) { return e.presetActions; }
    static DialogHostStack& dialogStack (E& e) { return e.dialogStack; }
    static DialogPresenter& dialogs (E& e) { return e.dialogPresenter; }
    static PanelLayers& panels (E& e) { return e.panelLayers; }
    static SlotStateMenu& stateMenu (E& e) { return e.stateMenu; }

    // Their state.
    static int& currentSlot (E& e) { return e.slotMirror.currentSlot; }
    // The slot is cast to size_t and used as an index without any check, so it must lie within the
    // mirror's entries.
    static SlotMirror::Entry& slotMirror (E& e, int slot) { return e.slotMirror.slotMirror[(size_t) slot]; }
    // auto& takes the member's declared type, so this accessor follows whatever container
    // slotParameters is.
    static auto& slotParameters (E& e) { return e.slotMirror.slotParameters; }
    static std::vector<PresetListEntry>& presetList (E& e) { return e.presetNavigator.presetList; }
    static auto& presetCallout (E& e) { return e.presetMenu.presetCallout; }
    static auto& stateMenuCallout (E& e) { return e.stateMenu.stateMenuCallout; }
    // Writing this int changes only the counter; the hosts held in dialogHosts and topDialogHost
    // are left as they are.
    static int& dialogCount (E& e) { return e.dialogStack.dialogCount; }
    static auto& dialogHosts (E& e) { return e.dialogStack.dialogHosts; }
    static auto& topDialogHost (E& e) { return e.dialogStack.topDialogHost; }
    static bool& saturationPanelVisible (E& e) { return e.panelLayers.saturationPanelVisible; }
    static bool& dimShown (E& e) { return e.panelLayers.dimShown; }
    static bool& mouseCloserRegistered (E& e) { return e.panelLayers.mouseCloserRegistered; }
    // The closer object itself; whether it is registered is read separately through
    // mouseCloserRegistered.
    static PanelLayers::NolSigGlobalMouseCloser& mouseCloser (E& e) { return e.panelLayers.mouseCloser; }
    static auto& keyListener (E& e) { return e.keyListener; }
    static auto& calloutLookAndFeel (E& e) { return e.calloutLookAndFeel; }
    static auto& openLink (E& e) { return e.openLink; }
    static auto& shortcutsSubscription (E& e) { return e.shortcutsSubscription; }
    static auto& slotNamesChanged (E& e) { return e.slotNamesChanged; }

    // Widgets.
#define VORNA_EDITOR_WIDGET(name) \
    static auto& name (E& e) { return e.name; }
    // Each expansion defines a static function named after a widget that returns that member of
    // the editor by reference, so EditorAccess::driveKnob (editor) reaches the editor's driveKnob.
    // The macro is undefined after the list so its name does not reach the files that include this
    // header.
    VORNA_EDITOR_WIDGET (driveKnob)
    VORNA_EDITOR_WIDGET (levelKnob)
    VORNA_EDITOR_WIDGET (toneKnob)
    VORNA_EDITOR_WIDGET (biteKnob)
    VORNA_EDITOR_WIDGET (inputMeter)
    VORNA_EDITOR_WIDGET (inputSlider)
    VORNA_EDITOR_WIDGET (outputMeter)
    VORNA_EDITOR_WIDGET (outputSlider)
    VORNA_EDITOR_WIDGET (ledView)
    VORNA_EDITOR_WIDGET (bypassButton)
    VORNA_EDITOR_WIDGET (modeButton)
    VORNA_EDITOR_WIDGET (settingsPanel)
    VORNA_EDITOR_WIDGET (saturationPanel)
    VORNA_EDITOR_WIDGET (infoPanel)
    VORNA_EDITOR_WIDGET (logoHitbox)
    VORNA_EDITOR_WIDGET (prevPresetButton)
    VORNA_EDITOR_WIDGET (nextPresetButton)
    VORNA_EDITOR_WIDGET (presetDisplay)
    VORNA_EDITOR_WIDGET (slotAButton)
    VORNA_EDITOR_WIDGET (slotBButton)
    VORNA_EDITOR_WIDGET (settingsToggleButton)
    VORNA_EDITOR_WIDGET (channelModeButton)
    VORNA_EDITOR_WIDGET (limiterModeButton)
    VORNA_EDITOR_WIDGET (phaseButton)
    VORNA_EDITOR_WIDGET (filterPlacementButton)
    VORNA_EDITOR_WIDGET (delayBox)
    VORNA_EDITOR_WIDGET (hpfKnob)
    VORNA_EDITOR_WIDGET (mixKnob)
    VORNA_EDITOR_WIDGET (lpfKnob)
    VORNA_EDITOR_WIDGET (hpfOverlay)
    VORNA_EDITOR_WIDGET (mixOverlay)
    VORNA_EDITOR_WIDGET (lpfOverlay)
    VORNA_EDITOR_WIDGET (versionLabel)
    VORNA_EDITOR_WIDGET (biteSaturationSlider)
    VORNA_EDITOR_WIDGET (driveSaturationSlider)
    VORNA_EDITOR_WIDGET (biteSaturationLabel)
    VORNA_EDITOR_WIDGET (driveSaturationLabel)
    VORNA_EDITOR_WIDGET (manualButton)
    VORNA_EDITOR_WIDGET (websiteButton)
    VORNA_EDITOR_WIDGET (shortcutsButton)
    VORNA_EDITOR_WIDGET (dimOverlay)
    VORNA_EDITOR_WIDGET (presetFlashOverlay)
    VORNA_EDITOR_WIDGET (buttonFlashOverlay)
#undef VORNA_EDITOR_WIDGET
};

using EditorAccess = VornaAudioProcessorEditorTestAccess;
