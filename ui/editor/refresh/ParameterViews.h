#pragma once

#include "processor/VornaAudioProcessor.h"
#include "ui/editor/panels/PanelLayers.h"
#include "ui/kit/BarButton.h"
#include "ui/kit/ToggleImageButton.h"

struct VornaAudioProcessorEditorTestAccess;

// The views that follow the few parameters which change texts and looks: bypass (the LED and the dim),
// filter placement and phase, the limiter's Off / Safe / Aggro and the channel mode (also "MONO" on a mono
// bus). It keeps the parameters and the values last shown, so a refresh only touches what changed.
class ParameterViews
{
public:
    struct Widgets
    {
        juce::Component& editor;
        juce::ImageComponent& ledView;
        ToggleImageButton& bypassButton;
        BarButton& channelModeButton;
        BarButton& limiterModeButton;
        BarButton& phaseButton;
        BarButton& filterPlacementButton;
    };

    ParameterViews (VornaAudioProcessor&, PanelLayers&, Widgets);

    // Looks the parameters up; the first refresh then sets up every view.
    void cacheEditorParameters();
    void refreshParameterViews();

    void updateChannelModeText();
    void updatePhaseAndFilterTexts();
    void updateLimiterModeText();
    // After the last dialog closed: the footswitch, the LED and the dim as the bypass is now.
    void showBypassState();

    bool isBypassed() const { return isParameterOn (bypassParameter); }
    // Sets the bypass back after a preset load changed it.
    void restoreBypass (bool bypassed);

    static bool isParameterOn (const juce::RangedAudioParameter*);
    // Channels of the main input or output bus; 0 when the layout has none.
    static int mainBusChannels (const juce::AudioProcessor::BusesLayout&, bool input);

private:
    friend struct VornaAudioProcessorEditorTestAccess;

    VornaAudioProcessor& audioProcessor;
    PanelLayers& layers;
    Widgets w;

    juce::RangedAudioParameter* bypassParameter = nullptr;
    juce::RangedAudioParameter* filterPlacementParameter = nullptr;
    juce::RangedAudioParameter* phaseFlipParameter = nullptr;
    juce::RangedAudioParameter* channelModeParameter = nullptr;
    juce::RangedAudioParameter* limiterParameter = nullptr;
    juce::AudioParameterChoice* limiterChoice = nullptr;
    bool seenBypassOn = false;
    bool seenFiltersPost = false;
    bool seenPhaseFlip = false;
    bool seenDualMono = false;
    int seenLimiterMode = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterViews)
};
