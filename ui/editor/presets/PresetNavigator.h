#pragma once

#include "ui/editor/PresetMenuModel.h"
#include "ui/editor/panels/PanelLayers.h"
#include "ui/editor/refresh/ParameterViews.h"
#include "ui/editor/slots/SlotMirror.h"

#include <functional>
#include <vector>

struct VornaAudioProcessorEditorTestAccess;

// The preset list the arrows and the preset menu show (read when first needed and after each save or
// delete), loading a preset into the current slot (the bypass stays as it was) and stepping through the
// list.
class PresetNavigator
{
public:
    struct Wiring
    {
        VornaAudioProcessor& processor;
        SlotMirror& slots;
        ParameterViews& views;
        PanelLayers& layers;
        std::function<void()> closePresetMenu;
        std::function<void()> showPresetNotLoaded;
        std::function<void()> refreshParameterViews;
    };

    explicit PresetNavigator (Wiring);

    const std::vector<PresetListEntry>& getPresetList() const noexcept { return presetList; }
    // The list, read from the store the first time it is needed.
    const std::vector<PresetListEntry>& getBuiltPresetList();
    void refreshPresetList();
    juce::String fallbackPresetTag();
    // Whether the preset loaded.
    bool loadPresetByTag (const juce::String& tag);
    void stepPreset (int step);

private:
    friend struct VornaAudioProcessorEditorTestAccess;

    Wiring wiring;
    nolSig::presets::PresetStore* presetStore = nullptr;
    std::vector<PresetListEntry> presetList;
    bool presetListBuilt = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetNavigator)
};
