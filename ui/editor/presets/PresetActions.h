#pragma once

#include "PresetNavigator.h"
#include "ui/editor/dialogs/DialogPresenter.h"

// Saving and deleting presets from the editor, with their questions and reports, and the dialog that
// reports a preset that could not be loaded.
class PresetActions
{
public:
    struct Wiring
    {
        VornaAudioProcessor& processor;
        juce::Component& editor;
        DialogPresenter& dialogs;
        PresetNavigator& navigator;
        SlotMirror& slots;
        const bool& isClosing;
    };

    explicit PresetActions (Wiring);

    void showPresetNotLoadedDialog();

    void showSavePresetDialog();
    void onSavePresetNameEntered (int result, const juce::String& name);
    void saveAndReportPreset (const juce::String& name);

    void showDeletePresetDialog();
    // Deletes the preset the confirmation named, whatever the current slot shows by now.
    void deleteCurrentPreset (int result, const juce::String& confirmedTag);

private:
    Wiring wiring;
    nolSig::presets::PresetStore* presetStore = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetActions)
};
