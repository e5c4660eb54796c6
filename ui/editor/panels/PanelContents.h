#pragma once

#include "processor/VornaAudioProcessor.h"
#include "ui/kit/BarButton.h"
#include "ui/kit/InfoPanel.h"
#include "ui/kit/InteractiveSlider.h"
#include "ui/kit/MsDelayForPhaseControl.h"
#include "ui/kit/SmallKnobTextOverlay.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

// What the info, settings and saturation panels hold: each child styled, added to its panel in the
// component tree's order and bound to its parameter. The editor owns the widgets and the attachments.
namespace nolPanelContents
{
using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;

// A button of a panel: added to it, its clicks to the listener, the panels' filled look.
void stylePanelButton (BarButton&, juce::Component& panel, juce::Button::Listener&);

// MANUAL, WEBSITE and SHORTCUTS.
void setUpInfoButtons (VornaAudioProcessor&, juce::Button::Listener&, InfoPanel& infoPanel, std::array<BarButton*, 3> buttons);

struct SettingsWidgets
{
    InfoPanel& panel;
    BarButton &channelModeButton, &limiterModeButton, &phaseButton, &filterPlacementButton;
    MsDelayForPhaseControl& delayBox;
    InteractiveSlider &hpfKnob, &mixKnob, &lpfKnob;
    SmallKnobTextOverlay &hpfOverlay, &mixOverlay, &lpfOverlay;
};

struct SettingsAttachments
{
    std::unique_ptr<ButtonAttachment>&channelMode, &phase, &filterPlacement;
    std::unique_ptr<SliderAttachment>&hpf, &mix, &lpf;
};

void setUpSettingsPanel (juce::AudioProcessorValueTreeState&, juce::Button::Listener&, SettingsWidgets, SettingsAttachments);

struct SaturationWidgets
{
    InfoPanel& panel;
    InteractiveSlider &biteSlider, &driveSlider;
    juce::Label &biteLabel, &driveLabel;
};

struct SaturationDefaults
{
    float bite, drive;
};

void setUpSaturationPanel (VornaAudioProcessor&, SaturationWidgets, SaturationDefaults);

// The product's name and version at the foot of the settings panel.
void setUpVersionLabel (InfoPanel& settingsPanel, juce::Label&, const juce::String& text);
} // namespace nolPanelContents
