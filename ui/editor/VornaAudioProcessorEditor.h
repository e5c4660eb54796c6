#pragma once

#include "EditorTeardownLock.h"
#include "PresetMenuModel.h"

#include "processor/VornaAudioProcessor.h"
#include "ui/editor/automation/AaxAutomationEditor.h"
#include "ui/editor/automation/AutomationTags.h"
#include "ui/editor/shortcuts/InfoKeyListener.h"
#include "ui/editor/shortcuts/ShortcutRegistry.h"
#include "ui/editor/shortcuts/ShortcutSwitchFile.h"
#include "ui/kit/BarButton.h"
#include "ui/kit/DefaultLookAndFeelScope.h"
#include "ui/kit/EphemeralOverlay.h"
#include "ui/kit/IOVerticalSlider.h"
#include "ui/kit/InfoPanel.h"
#include "ui/kit/InteractiveSlider.h"
#include "ui/kit/MsDelayForPhaseControl.h"
#include "ui/kit/NolSigHitboxLNF.h"
#include "ui/kit/NolSigPanelToggleHitboxButton.h"
#include "ui/kit/NolSigWhiteSmallKnobVectorLNF.h"
#include "ui/kit/PhatLookAndFeel.h"
#include "ui/kit/SimpleVUMeter.h"
#include "ui/kit/SmallKnobTextOverlay.h"
#include "ui/kit/ToggleImageButton.h"
#include "ui/kit/TransparentCalloutLookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace NolDialog
{
class NolModalContent;
}

// The plug-in's own editor: the pedal (four knobs, footswitch, mode switch, LED), the IN and OUT sliders with
// their meters, the preset bar with the A/B buttons, and the settings, info and saturation panels. Its design
// size is fixed at 512 x 528; the scaling host around it shows it at the chosen interface size.
//
// Members carry the names the rest of the editor code uses for them; they are accessed directly from the
// editor's own source files (construction, bindings, refresh, buttons and panels, presets).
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
    static constexpr int numSlotParameters = VornaAudioProcessor::numSlotParameters;

    explicit VornaAudioProcessorEditor (VornaAudioProcessor&);
    ~VornaAudioProcessorEditor() override;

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

    //==============================================================================
    // Timer, animation and refresh.
    void tickAnimations (juce::uint32 nowMs);
    void refreshParameterViews();
    void cacheEditorParameters();
    static bool isParameterOn (const juce::RangedAudioParameter*);
    // Channels of the main input or output bus; 0 when the layout has none.
    static int mainBusChannels (const juce::AudioProcessor::BusesLayout&, bool input);
    void syncSlotFromProcessor (int slot);
    void rebaselineSlot (int slot);

    // Buttons and panels.
    void restackLayers();
    // Fades the bypass dim in or out and restacks the layers above it.
    void fadeBypassDim (bool bypassed);
    void toggleInfoPanel();
    void setSettingsPanelVisible (bool show);
    bool toggleSaturationPanel();
    void setGlobalMouseCloserActive (bool on);
    bool shouldCloseInfoPanelAt (juce::Point<int> screenPosition) const;
    void releasePresetMenuHoverLocks();
    void resetTopBarHover();
    void updateChannelModeText();
    void updatePhaseAndFilterTexts();
    void updateLimiterModeText();
    void flashButton (juce::Component* button, float peakAlpha);
    void flashSlotButton (int slot);
    // After a slot switch: the buttons, tag, mirror and display of the slot the processor is on.
    void showActiveSlot();
    void stepPreset (int step);
    void toggleShortcutsSwitch();

    // Bindings.
    void updateShortcutsButton();

    // Presets and slots; the preset menu, its dialogs and the A/B state menu complete these.
    void refreshPresetList();
    juce::String fallbackPresetTag();
    // Whether the preset loaded.
    bool loadPresetByTag (const juce::String& tag);
    void refreshSlotPresetTag (int slot);
    void updatePresetDisplay();
    void togglePresetMenu();
    void showPresetMenu();
    bool isPresetMenuReopenBlocked() const;
    void blockPresetMenuReopen();
    void closeOpenMenus();
    void showStateMenu (int slot, juce::Component* anchor);
    void closeStateMenu();
    bool mirrorSlotBaseline (int slot);
    bool copySlotStateToClipboard (int slot);
    bool pasteSlotStateFromClipboard (int slot);
    void refreshSlotView (int slot);
    void showPresetNotLoadedDialog();
    static bool splitPresetTag (const juce::String& tag, juce::String& folder, juce::String& name);
    static bool isFactoryPresetTag (const juce::String& tag);
    std::map<juce::String, std::vector<PresetListEntry>> groupPresetsByFolder() const;

    // Preset actions and their dialogs.
    void showSavePresetDialog();
    void onSavePresetNameEntered (int result, const juce::String& name);
    void saveAndReportPreset (const juce::String& name);
    void showDeletePresetDialog();
    // Deletes the preset the confirmation named, whatever the current slot shows by now.
    void deleteCurrentPreset (int result, const juce::String& confirmedTag);

    // Dialog stack. While a dialog is open the editor's own shortcuts do nothing.
    bool isDialogOpen() const noexcept { return ! dialogHosts.empty(); }
    void pushDialogHost (std::unique_ptr<juce::Component> host);
    void updateDialogStack();
    // Puts the top dialog back in front; a dialog button that has the keyboard focus keeps it.
    void bringTopDialogToFront();
    void removeDialogHost (juce::Component* host);
    static void dismissDialogHost (juce::Component* editor, juce::Component* host);

    // Dialog presenters. Results arrive once, on the message thread, and only while the editor and the
    // dialog still exist: 1 confirms, 0 cancels.
    using DialogWiring = std::function<void (NolDialog::NolModalContent*, juce::Component*, std::function<void (int)>)>;
    using ContentResultCallback = std::function<void (NolDialog::NolModalContent*, int)>;
    void showModalContent (std::unique_ptr<NolDialog::NolModalContent> content, DialogWiring wire,
                           ContentResultCallback onResult);
    void showConfirmDialog (const juce::String& title, const juce::String& message, const juce::String& okText,
                            const juce::String& cancelText, std::function<void (int)> onResult);
    void showPresetNameDialog (const juce::String& title, const juce::String& message,
                               const juce::String& initialName,
                               std::function<void (int, const juce::String&)> onResult);
    static void wireConfirmContent (NolDialog::NolModalContent*, juce::Component* host, std::function<void (int)>);
    static void wirePresetNameContent (NolDialog::NolModalContent*, juce::Component* host, std::function<void (int)>);

    // The links an info-panel button opens; tests replace it so that no browser starts.
    std::function<void (const juce::URL&)> openLink;

    //==============================================================================
    class NolSigGlobalMouseCloser final : public juce::MouseListener
    {
    public:
        explicit NolSigGlobalMouseCloser (VornaAudioProcessorEditor& e);
        ~NolSigGlobalMouseCloser() override;
        void mouseDown (const juce::MouseEvent&) override;

        juce::Component::SafePointer<VornaAudioProcessorEditor> editor;
    };

    struct SlotMirrorEntry
    {
        juce::String presetTag { "Factory/Default" };
        bool dirty = false;
        std::array<float, numSlotParameters> baseline {};
        bool hasBaseline = false;
    };

    //==============================================================================
    // Links.
    VornaAudioProcessor& audioProcessor;
    nolSig::presets::PresetStore* presetStore = nullptr;

    // Slot mirror.
    int currentSlot = 0;
    std::array<SlotMirrorEntry, 2> slotMirror;

    // Parameter cache and the view state last shown.
    std::array<juce::RangedAudioParameter*, numSlotParameters> slotParameters {};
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

    // Refresh state.
    std::atomic<bool> slotNamesChanged { false };
    int busInputChannels = -1;
    int busOutputChannels = -1;
    juce::uint32 lastSlowTickMs = 0;
    bool meterActive = true;
    bool dimShown = false;
    bool isClosing = false;

    // Look. The look-and-feels are declared before the controls, so they outlive them; the default-look scope
    // makes text the framework draws with its default fonts use the embedded typefaces.
    DefaultLookAndFeelScope defaultLookAndFeelScope;
    PhatLookAndFeel phatLookAndFeel;
    std::unique_ptr<NolSigHitboxLNF> hitboxLookAndFeel;
    std::shared_ptr<TransparentCalloutLookAndFeel> calloutLookAndFeel;
    juce::Image backgroundImage, ledImage, footswitchImage, modeSwitchImage;

    // Preset menu and state menu.
    std::vector<PresetListEntry> presetList;
    bool presetListBuilt = false;
    // A preset that "<" or ">" could not load: the arrows go on from it while the slot and its tag are
    // still those it was tried from.
    struct TriedPreset
    {
        juce::String tag, slotTag;
        int slot = -1;
    } triedPreset;
    std::shared_ptr<PresetSectionStates> sectionExpanded = std::make_shared<PresetSectionStates>();
    juce::Component::SafePointer<juce::Component> presetCallout;
    juce::Component::SafePointer<juce::Component> stateMenuCallout;
    juce::uint32 presetMenuReopenBlockedUntil = 0;

    // Shortcuts.
    nolUiShortcuts::Subscription shortcutsSubscription;
    std::unique_ptr<nolUiShortcuts::InfoKeyListener> keyListener;

    // Dialogs.
    std::vector<std::unique_ptr<juce::Component>> dialogHosts;
    int dialogCount = 0;
    juce::Component::SafePointer<juce::Component> topDialogHost;
    std::shared_ptr<std::atomic<bool>> aliveFlag = std::make_shared<std::atomic<bool>> (true);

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

    // Panels.
    bool saturationPanelVisible = false;
    juce::ComponentAnimator panelAnimator;
    NolSigGlobalMouseCloser mouseCloser { *this };
    bool mouseCloserRegistered = false;
    juce::uint32 lastCloseClickTime = 0;
    juce::Point<int> lastCloseClickPosition;

    // Bindings; declared after the controls, so they are destroyed first.
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
    std::unique_ptr<SliderAttachment> driveAttachment, levelAttachment, toneAttachment, biteAttachment;
    std::unique_ptr<SliderAttachment> inputGainAttachment, outputGainAttachment;
    std::unique_ptr<ButtonAttachment> bypassAttachment, modeAttachment, channelModeAttachment, phaseAttachment,
        filterPlacementAttachment;
    std::unique_ptr<SliderAttachment> hpfAttachment, mixAttachment, lpfAttachment;

private:
    // Construction steps, in the order the constructor runs them.
    void setUpMainKnobs();
    void setUpGainSliders();
    void setUpPedalSwitches();
    void setUpPanels();
    void setUpInfoButtons();
    void setUpSettingsPanel();
    void setUpSaturationPanel();
    void setUpTopBar();
    void setUpOverlays();
    void setUpSlotMirror();

    void styleMainKnob (InteractiveSlider&);
    void styleSmallKnob (InteractiveSlider&, float valueFontHeight);
    void stylePanelButton (BarButton&, juce::Component& panel);
    void styleTopBarButton (BarButton&);
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>
    bindSmallKnob (InteractiveSlider&, SmallKnobTextOverlay&, const char* parameterId,
                   const juce::String& labelText, int valueMode);
    void bindSmallKnobDrags();
    void bindDelayBox();
    void setKnobDefaultReturn (InteractiveSlider&, const char* parameterId);
    void setUpSaturationSlider (InteractiveSlider&, double minimum, float initial, double defaultValue,
                                std::function<void (float)> setScale);
    void handleCloseClick (const juce::MouseEvent&, bool fromEditor);
    void detachControlCallbacks();
    void releaseParameterAttachments();
    void quiesceEditorWidgets();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VornaAudioProcessorEditor)
};
