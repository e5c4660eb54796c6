#pragma once

#include "EditorTeardownLock.h"

#include "processor/VornaAudioProcessor.h"
#include "ui/editor/automation/AaxAutomationEditor.h"
#include "ui/editor/dialogs/DialogPresenter.h"
#include "ui/editor/dialogs/DialogHostStack.h"
#include "ui/editor/panels/PanelLayers.h"
#include "ui/editor/presets/PresetActions.h"
#include "ui/editor/presets/PresetMenu.h"
#include "ui/editor/presets/PresetNavigator.h"
#include "ui/editor/refresh/ParameterViews.h"
#include "ui/editor/refresh/RefreshTick.h"
#include "ui/editor/shortcuts/InfoKeyListener.h"
#include "ui/editor/shortcuts/ShortcutCommands.h"
#include "ui/editor/shortcuts/ShortcutRegistry.h"
#include "ui/editor/slots/SlotMirror.h"
#include "ui/editor/statemenu/SlotStateMenu.h"
#include "ui/kit/BarButton.h"
#include "ui/kit/DefaultLookAndFeelScope.h"
#include "ui/kit/EphemeralOverlay.h"
#include "ui/kit/IOVerticalSlider.h"
#include "ui/kit/InfoPanel.h"
#include "ui/kit/InteractiveSlider.h"
#include "ui/kit/MsDelayForPhaseControl.h"
#include "ui/kit/NolSigHitboxLNF.h"
#include "ui/kit/NolSigPanelToggleHitboxButton.h"
#include "ui/kit/PhatLookAndFeel.h"
#include "ui/kit/SimpleVUMeter.h"
#include "ui/kit/SmallKnobTextOverlay.h"
#include "ui/kit/ToggleImageButton.h"
#include "ui/kit/TransparentCalloutLookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <memory>

struct VornaAudioProcessorEditorTestAccess;

// The plug-in's own editor: the pedal (four knobs, footswitch, mode switch, LED), the IN and OUT sliders with
// their meters, the preset bar with the A/B buttons, and the settings, info and saturation panels. Its design
// size is fixed at 512 x 528; the scaling host around it shows it at the chosen interface size.
//
// It is the composition root: it owns the widgets of the component tree, builds the collaborators that do
// the work (slot mirror, preset navigation, menu and actions, dialogs, panels and layers, parameter views,
// the refresh tick, the A/B state menu), wires them, and forwards the framework's calls to them.
class VornaAudioProcessorEditor : private EditorTeardownLock,
                                  public nolAaxAutomation::Editor,
                                  public juce::Button::Listener,
                                  public juce::ChangeListener,
                                  public juce::AsyncUpdater,
                                  public juce::Timer,
                                  public juce::ComponentListener
{
public:
    static constexpr int designWidth = 512;
    static constexpr int designHeight = 528;

    explicit VornaAudioProcessorEditor (VornaAudioProcessor&);
    ~VornaAudioProcessorEditor() override;

    // Shows or hides the settings panel, as "+" does.
    void setSettingsPanelVisible (bool show);

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void handleCommandMessage (int commandId) override;

    void buttonClicked (juce::Button*) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void handleAsyncUpdate() override;
    void timerCallback() override;
    void componentVisibilityChanged (juce::Component&) override;
    void componentBeingDeleted (juce::Component&) override;

private:
    friend struct VornaAudioProcessorEditorTestAccess;

    // Construction steps, in the order the constructor runs them.
    void setUpMainKnobs();
    void setUpGainSliders();
    void setUpPedalSwitches();
    void setUpPanels();
    void setUpTopBar();
    void setUpOverlays();

    void styleMainKnob (InteractiveSlider&);
    void styleTopBarButton (BarButton&);

    // The views that follow the parameters, and the current slot's changed flag.
    void refreshParameterViews();
    void detachControlCallbacks();
    void releaseParameterAttachments();
    void quiesceEditorWidgets();

    //==============================================================================
    VornaAudioProcessor& audioProcessor;
    std::atomic<bool> slotNamesChanged { false };
    bool isClosing = false;

    // Look. The look-and-feels are declared before the controls, so they outlive them; the default-look scope
    // makes text the framework draws with its default fonts use the embedded typefaces.
    DefaultLookAndFeelScope defaultLookAndFeelScope;
    PhatLookAndFeel phatLookAndFeel;
    std::unique_ptr<NolSigHitboxLNF> hitboxLookAndFeel;
    std::shared_ptr<TransparentCalloutLookAndFeel> calloutLookAndFeel;
    juce::Image backgroundImage, ledImage, footswitchImage, modeSwitchImage;

    // Shortcuts, and the links an info-panel button opens (tests replace it so that no browser starts).
    nolUiShortcuts::Subscription shortcutsSubscription;
    std::unique_ptr<nolUiShortcuts::InfoKeyListener> keyListener;
    std::function<void (const juce::URL&)> openLink;

    // Controls: children of the editor.
    InteractiveSlider driveKnob, levelKnob, toneKnob, biteKnob;
    SimpleVUMeter inputMeter;
    IOVerticalSlider inputSlider { "IN" };
    SimpleVUMeter outputMeter;
    IOVerticalSlider outputSlider { "OUT" };
    juce::ImageComponent ledView { juce::String() };
    ToggleImageButton bypassButton { "bypassOn" };
    ToggleImageButton modeButton { "vornaMode" };
    InfoPanel settingsPanel, saturationPanel, infoPanel;
    NolSigPanelToggleHitboxButton logoHitbox { "nolSigPanelToggleHitbox" };
    BarButton prevPresetButton, nextPresetButton, presetDisplay, slotAButton, slotBButton, settingsToggleButton;

    // Children of the settings panel.
    BarButton channelModeButton, limiterModeButton, phaseButton, filterPlacementButton;
    MsDelayForPhaseControl delayBox;
    InteractiveSlider hpfKnob, mixKnob, lpfKnob;
    SmallKnobTextOverlay hpfOverlay, mixOverlay, lpfOverlay;
    juce::Label versionLabel;

    // Children of the saturation panel.
    InteractiveSlider biteSaturationSlider, driveSaturationSlider;
    juce::Label biteSaturationLabel, driveSaturationLabel;

    // Children of the info panel.
    BarButton manualButton, websiteButton, shortcutsButton;

    // Overlays, above everything else.
    EphemeralOverlay dimOverlay, presetFlashOverlay, buttonFlashOverlay;

    // Bindings; declared after the controls, so they are destroyed first.
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
    std::unique_ptr<SliderAttachment> driveAttachment, levelAttachment, toneAttachment, biteAttachment;
    std::unique_ptr<SliderAttachment> inputGainAttachment, outputGainAttachment;
    std::unique_ptr<ButtonAttachment> bypassAttachment, modeAttachment, channelModeAttachment, phaseAttachment,
        filterPlacementAttachment;
    std::unique_ptr<SliderAttachment> hpfAttachment, mixAttachment, lpfAttachment;

    // Collaborators, after the widgets they are handed (so they go first), each after those it uses.
    DialogHostStack dialogStack;
    DialogPresenter dialogPresenter;
    PanelLayers panelLayers;
    ParameterViews parameterViews;
    SlotMirror slotMirror;
    RefreshTick refreshTick;
    PresetNavigator presetNavigator;
    PresetActions presetActions;
    PresetMenu presetMenu;
    SlotStateMenu stateMenu;
    ShortcutCommands shortcutCommands;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VornaAudioProcessorEditor)
};
