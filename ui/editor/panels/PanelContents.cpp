// The children of the info, settings and saturation panels, set up in the order the component tree has them.

#include "PanelContents.h"

#include "processor/params/ParameterIds.h"
#include "ui/editor/automation/AutomationTags.h"
#include "ui/editor/bindings/ControlBindings.h"
#include "ui/editor/shortcuts/ShortcutSwitchButton.h"
#include "ui/kit/Fonts.h"

namespace ParamIds = nolSig::ParamIds;

namespace nolPanelContents
{
// Adds the button to the panel, registers the listener and sets the flat, filled, outline-free
// look that every panel button here starts from.
void stylePanelButton (BarButton& button, juce::Component& panel, juce::Button::Listener& listener)
{
    panel.addAndMakeVisible (button);
    button.addListener (&listener);
    button.drawOutline = false;
    button.lightText = false;
    button.filledStyle = true;
}

// Only the third button becomes the shortcuts button, with a "role" property and its text; the
// first two get just the shared accent-hover panel style.
void setUpInfoButtons (VornaAudioProcessor& processor, juce::Button::Listener& listener, InfoPanel& infoPanel,
                       std::array<BarButton*, 3> buttons)
{
    for (auto* button : buttons)
    {
        stylePanelButton (*button, infoPanel, listener);
        button->accentHover = true;
        button->setPanelStyle (true);
    }

    auto& shortcutsButton = *buttons[2];
    shortcutsButton.getProperties().set ("role", "shortcut");
    shortcutsButton.setButtonText ("SHORTCUTS");
    nolUiShortcuts::updateShortcutsButton (processor, shortcutsButton);
}

// Each attachment is stored in a's member right after its button is styled. The limiter mode
// button gets no parameter attachment here, only the listener and a "role" property.
void setUpSettingsPanel (juce::AudioProcessorValueTreeState& state, juce::Button::Listener& listener, SettingsWidgets w,
                         SettingsAttachments a)
{
    stylePanelButton (w.channelModeButton, w.panel, listener);
    w.channelModeButton.justification = juce::Justification::centred;
    w.channelModeButton.cornerRadius = 12.0f;
    w.channelModeButton.setRoundedCorners (true, true, true, true);
    w.channelModeButton.setHoverHighlightEnabled (false);
    // With click-toggling on, the attachment sees each click as a change of the toggle state and
    // keeps the parameter in step with it.
    w.channelModeButton.setClickingTogglesState (true);
    a.channelMode = nolAaxAutomation::attachButtonToParameter (state, ParamIds::channelMode, w.channelModeButton);

    stylePanelButton (w.limiterModeButton, w.panel, listener);
    w.limiterModeButton.setPanelStyle (true);
    w.limiterModeButton.getProperties().set ("role", "limiter");

    stylePanelButton (w.phaseButton, w.panel, listener);
    w.phaseButton.setClickingTogglesState (true);
    w.phaseButton.setPanelStyle (true);
    a.phase = nolAaxAutomation::attachButtonToParameter (state, ParamIds::wetPolarity, w.phaseButton);

    // The delay box is added to the panel before its callbacks are bound.
    w.panel.addAndMakeVisible (w.delayBox);
    nolControlBindings::bindDelayBox (state, w.delayBox);

    stylePanelButton (w.filterPlacementButton, w.panel, listener);
    w.filterPlacementButton.setClickingTogglesState (true);
    w.filterPlacementButton.setPanelStyle (true);
    a.filterPlacement = nolAaxAutomation::attachButtonToParameter (state, ParamIds::filterButton, w.filterPlacementButton);

    using nolControlBindings::bindSmallKnob;
    // Value mode 0 for the two filter knobs and 1 for mix; the lowercase names are the overlay
    // labels.
    a.hpf = bindSmallKnob (state, w.panel, w.hpfKnob, w.hpfOverlay, ParamIds::hpfHz, "hpf", 0);
    a.mix = bindSmallKnob (state, w.panel, w.mixKnob, w.mixOverlay, ParamIds::globalMix, "mix", 1);
    a.lpf = bindSmallKnob (state, w.panel, w.lpfKnob, w.lpfOverlay, ParamIds::lpfHz, "lpf", 0);
}

// These sliders are not host parameters: the initial value is read from the processor's current
// scale, and the setScale lambdas capture the processor by reference, so it must outlive the
// sliders. Bite may go down to 0, drive only to 0.25.
void setUpSaturationPanel (VornaAudioProcessor& processor, SaturationWidgets w, SaturationDefaults defaults)
{
    using nolControlBindings::setUpSaturationSlider;
    setUpSaturationSlider (w.panel, w.biteSlider, 0.0, processor.getBiteSaturationScale(), defaults.bite,
                           [&processor] (float v) { processor.setBiteSaturationScale (v); });
    setUpSaturationSlider (w.panel, w.driveSlider, 0.25, processor.getDriveSaturationScale(), defaults.drive,
                           [&processor] (float v) { processor.setDriveSaturationScale (v); });

    // Both labels get the same look. They take no mouse clicks, so clicks pass to whatever lies
    // beneath them.
    for (auto [label, text] : { std::pair { &w.biteLabel, "bite sat" }, { &w.driveLabel, "drive sat" } })
    {
        label->setText (text, juce::dontSendNotification);
        label->setFont (getMontserratMediumFont (16.0f));
        label->setColour (juce::Label::textColourId, juce::Colours::white);
        label->setJustificationType (juce::Justification::centred);
        label->setInterceptsMouseClicks (false, false);
        w.panel.addAndMakeVisible (*label);
    }
}

// The text is set without notification, so no label listener fires; the bold font sets it apart
// from the medium-weight saturation labels.
void setUpVersionLabel (InfoPanel& settingsPanel, juce::Label& versionLabel, const juce::String& text)
{
    versionLabel.setText (text, juce::dontSendNotification);
    versionLabel.setFont (getMontserratBoldFont (16.0f));
    versionLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    versionLabel.setJustificationType (juce::Justification::centred);
    versionLabel.setInterceptsMouseClicks (false, false);
    settingsPanel.addAndMakeVisible (versionLabel);
}
} // namespace nolPanelContents
