// Construction (the widgets, the collaborators and their wiring, in a fixed order), teardown, layout and
// paint of the editor.

#include "VornaAudioProcessorEditor.h"

#include "BinaryData.h"
#include "processor/params/ParameterIds.h"
#include "processor/platform/BrowserLauncher.h"
#include "ui/editor/automation/AutomationTags.h"
#include "ui/editor/bindings/ControlBindings.h"
#include "ui/editor/panels/PanelContents.h"
#include "ui/editor/shortcuts/ShortcutSwitchButton.h"
#include "ui/editor/shortcuts/ShortcutSwitchFile.h"
#include "ui/kit/EmbeddedImage.h"
#include "ui/kit/Fonts.h"

namespace ParamIds = nolSig::ParamIds;

namespace
{
constexpr const char* productName = "VORNA";
constexpr const char* productVersion = "1.5.4";
// Both defaults are written into the processor during construction and also passed to the
// saturation panel's set-up, so the processor and the panel's sliders start from the same values.
constexpr float defaultBiteSaturation = 2.5f;
constexpr float defaultDriveSaturation = 7.5f;

juce::Image loadImage (const char* data, int size)
{
    return loadEmbeddedImage (data, size);
}

} // namespace

//==============================================================================
VornaAudioProcessorEditor::VornaAudioProcessorEditor (VornaAudioProcessor& p)
    : nolAaxAutomation::Editor (p)
    , audioProcessor (p)
    , prevPresetButton ("<", getMontserratMediumFont (18.0f))
    , nextPresetButton (">", getMontserratMediumFont (18.0f))
    , presetDisplay ("Default", getMontserratMediumFont (17.0f))
    , slotAButton ("A", getMontserratMediumFont (18.0f))
    , slotBButton ("B", getMontserratMediumFont (18.0f))
    , settingsToggleButton ("+", getMontserratMediumFont (23.0f))
    , channelModeButton ("STEREO", getMontserratMediumFont (15.0f))
    , limiterModeButton ("SAFE", getMontserratMediumFont (15.0f))
    , phaseButton ("PH 0", getMontserratMediumFont (15.0f))
    , filterPlacementButton ("FILTERS: POST", getMontserratMediumFont (15.0f))
    , manualButton ("MANUAL", getMontserratMediumFont (15.0f))
    , websiteButton ("WEBSITE", getMontserratMediumFont (15.0f))
    , shortcutsButton ("SHORTCUTS", getMontserratMediumFont (15.0f))
    , dialogStack ({ *this, dimOverlay, isClosing, [this] { parameterViews.showBypassState(); } })
    , dialogPresenter (*this, dialogStack, isClosing)
    , panelLayers ({ *this, dimOverlay, infoPanel, settingsPanel, saturationPanel, logoHitbox, prevPresetButton,
                     nextPresetButton, presetDisplay, slotAButton, slotBButton, settingsToggleButton,
                     presetFlashOverlay, buttonFlashOverlay, biteSaturationSlider, driveSaturationSlider },
                   { audioProcessor, dialogStack, isClosing,
                     [this] { return std::array<juce::Component*, 2> { presetMenu.getOpenBox(), stateMenu.getOpenBox() }; },
                     [this] { refreshParameterViews(); } })
    , parameterViews (audioProcessor, panelLayers,
                      { *this, ledView, bypassButton, channelModeButton, limiterModeButton, phaseButton,
                        filterPlacementButton })
    , slotMirror (audioProcessor, *this, presetDisplay, slotAButton, slotBButton)
    , refreshTick (audioProcessor, parameterViews,
                   { logoHitbox, dimOverlay, presetFlashOverlay, buttonFlashOverlay, inputSlider, outputSlider,
                     hpfOverlay, mixOverlay, lpfOverlay, biteSaturationSlider, driveSaturationSlider, delayBox,
                     inputMeter, outputMeter },
                   [this] { refreshParameterViews(); })
    , presetNavigator ({ audioProcessor, slotMirror, parameterViews, panelLayers, [this] { presetMenu.closeOpenMenus(); },
                         [this] { presetActions.showPresetNotLoadedDialog(); }, [this] { refreshParameterViews(); } })
    , presetActions ({ audioProcessor, *this, dialogPresenter, presetNavigator, slotMirror, isClosing })
    , presetMenu ({ *this, *this, prevPresetButton, presetDisplay, nextPresetButton, presetNavigator, presetActions,
                    slotMirror, panelLayers, calloutLookAndFeel, [this] { stateMenu.closeStateMenu(); }, isClosing })
    , stateMenu ({ audioProcessor, *this, *this, slotAButton, slotBButton, slotMirror, panelLayers, dialogStack,
                   calloutLookAndFeel, [this] { presetMenu.closeOpenMenus(); }, isClosing })
    , shortcutCommands ({ audioProcessor, settingsToggleButton, prevPresetButton, nextPresetButton, slotMirror,
                          panelLayers, presetMenu, dialogStack, isClosing, [this] (juce::Button* b) { buttonClicked (b); } })
{
    // toString(true) keeps the URL's parameters when the link is handed to the platform browser
    // launcher.
    openLink = [] (const juce::URL& url) { nolSig::platform::openInDefaultBrowser (url.toString (true)); };
    calloutLookAndFeel = getSharedCalloutLookAndFeel();

    // The result is ignored because the state word alone carries the outcome. The read comes
    // before subscribing, so the button callback sees whatever it stored.
    nolUiShortcuts::readShortcutsEnabled (&audioProcessor.getKeyboardShortcutSwitch().word(), productName);
    nolUiShortcuts::subscribeShortcuts (shortcutsSubscription, &audioProcessor.getKeyboardShortcutSwitch().word(), productName,
                                        (int) audioProcessor.wrapperType, [this] { nolUiShortcuts::updateShortcutsButton (audioProcessor, shortcutsButton); });

    auto& state = audioProcessor.getParameterState();
    // Only these two controls are tagged directly. The knobs and switches get their parameter ties
    // from the attach calls in the set-up methods below.
    nolAaxAutomation::tagComponentWithParameter (limiterModeButton, state, ParamIds::limiterButton);
    nolAaxAutomation::tagComponentWithParameter (delayBox, state, ParamIds::msDelayForPhase);

    setLookAndFeel (&phatLookAndFeel);
    preloadTypefaces();
    // Both caches are filled before any widget is built and before the first refreshParameterViews
    // at the end of construction.
    parameterViews.cacheEditorParameters();
    slotMirror.cacheParameters();
    // This listener is removed in the destructor on both teardown paths.
    audioProcessor.addChangeListener (this);

    // Every new editor starts the saturation panel from its defaults.
    audioProcessor.setBiteSaturationScale (defaultBiteSaturation);
    audioProcessor.setDriveSaturationScale (defaultDriveSaturation);

    // Keyboard focus lets the key listener added below receive keys, and a click on the editor
    // takes the focus.
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (true);
    // The listener gets four actions: whether shortcuts are on, whether a dialog is open, a
    // saturation-panel toggle, and a command sink that goes straight to handleCommandMessage. The
    // enabled check and both actions test isClosing, so a key handled after teardown has begun
    // does nothing.
    keyListener = std::make_unique<nolUiShortcuts::InfoKeyListener> (
        *this, nolUiShortcuts::InfoKeyListener::Actions {
                   [this] { return ! isClosing && audioProcessor.getKeyboardShortcutSwitch().isEnabled(); },
                   [this] { return dialogStack.isDialogOpen(); },
                   [this] {
                       if (! isClosing)
                           panelLayers.toggleSaturationPanel();
                   },
                   [this] (int commandId) {
                       if (! isClosing)
                           handleCommandMessage (commandId);
                   } });
    // keyListener owns the object; the destructor removes it from the editor before resetting the
    // pointer.
    addKeyListener (keyListener.get());

    // The images are loaded before setUpPedalSwitches hands three of them to the LED and the
    // switches. An invalid background image makes paint draw nothing.
    backgroundImage = loadImage (BinaryData::PEDALS_BG_png, BinaryData::PEDALS_BG_pngSize);
    ledImage = loadImage (BinaryData::WEX_PEDALS_OD_LED_png, BinaryData::WEX_PEDALS_OD_LED_pngSize);
    footswitchImage = loadImage (BinaryData::ZEB_PEDALS_OD_TOGGLE_png, BinaryData::ZEB_PEDALS_OD_TOGGLE_pngSize);
    modeSwitchImage = loadImage (BinaryData::ZEB_PEDALS_OD_SWITCH_png, BinaryData::ZEB_PEDALS_OD_SWITCH_pngSize);

    // The set-up order matters where one step reads another's state. For example,
    // setUpPedalSwitches asks parameterViews for the bypass state, which was cached above.
    setUpMainKnobs();
    setUpGainSliders();
    setUpPedalSwitches();
    setUpPanels();
    nolPanelContents::setUpInfoButtons (audioProcessor, *this, infoPanel, { &manualButton, &websiteButton, &shortcutsButton });
    nolPanelContents::setUpSettingsPanel (
        audioProcessor.getParameterState(), *this,
        { settingsPanel, channelModeButton, limiterModeButton, phaseButton, filterPlacementButton, delayBox, hpfKnob,
          mixKnob, lpfKnob, hpfOverlay, mixOverlay, lpfOverlay },
        { channelModeAttachment, phaseAttachment, filterPlacementAttachment, hpfAttachment, mixAttachment, lpfAttachment });
    nolPanelContents::setUpSaturationPanel (
        audioProcessor, { saturationPanel, biteSaturationSlider, driveSaturationSlider, biteSaturationLabel, driveSaturationLabel },
        { defaultBiteSaturation, defaultDriveSaturation });
    // Each small knob is paired with the overlay laid out under it.
    nolControlBindings::bindSmallKnobDrags ({ { &hpfKnob, &hpfOverlay }, { &mixKnob, &mixOverlay }, { &lpfKnob, &lpfOverlay } });
    nolPanelContents::setUpVersionLabel (settingsPanel, versionLabel, juce::String (productName) + " v" + productVersion);
    setUpTopBar();
    setUpOverlays();
    slotMirror.setUp();

    refreshTick.takeBusLayout();
    parameterViews.updateChannelModeText();

    // Going from no size to the design size calls resized, so every child has bounds before the
    // first refresh and timer tick.
    setSize (designWidth, designHeight);
    refreshParameterViews();

    refreshTick.restart();
    // A 16 ms timer gives about 60 callbacks a second. timerCallback runs once now, so the first
    // frame does not wait for the first tick.
    startTimer (16);
    timerCallback();
}

VornaAudioProcessorEditor::~VornaAudioProcessorEditor()
{
    // Unsubscribing clears the subscription's state pointer and its callback, which captures this.
    // This happens before anything else in teardown.
    nolUiShortcuts::unsubscribeShortcuts (shortcutsSubscription);

    // A host may close the editor on another thread: the clean-up, the members and the bases then hold the
    // message-manager lock.
    const bool uiAllowed = lockForTeardown();

    // isClosing is set right after the lock, so every callback that checks it, including menu
    // actions, key actions and posted retries, stops from here on.
    isClosing = true;

    // Where uiAllowed is false, the branches below call the forget and closeAll(false) variants in
    // place of the calls that work on components.
    if (uiAllowed)
        panelLayers.setGlobalMouseCloserActive (false);
    else
        panelLayers.forgetGlobalMouseCloser();

    // The meters drop their sources on either path, since those lambdas capture this and read the
    // processor and refreshTick.
    inputMeter.clearSources();
    outputMeter.clearSources();

    if (uiAllowed)
    {
        // Stopping the timer first means no tick runs while callbacks, attachments and menus are
        // taken apart below.
        stopTimer();
        cancelPendingUpdate();
        panelLayers.cancelAnimations();
        detachControlCallbacks();
        releaseParameterAttachments();
        presetMenu.closeOpenMenus();
        stateMenu.closeStateMenu();
        // quiesceEditorWidgets returns at once unless this is the message thread itself, so a host
        // thread that only holds the lock skips it.
        quiesceEditorWidgets();
        dialogStack.closeAll (true);
    }
    else
    {
        presetMenu.forgetOpenBox();
        stateMenu.forgetOpenBox();
        dialogStack.closeAll (false);
        // Attachments are released on both paths. Here, unlike the component path, the widget
        // callbacks are not detached first.
        releaseParameterAttachments();
    }

    audioProcessor.removeChangeListener (this);

    // The listener is removed from the editor only with component access, but the object is
    // destroyed on both paths.
    if (keyListener != nullptr)
    {
        if (uiAllowed)
            removeKeyListener (keyListener.get());

        keyListener.reset();
    }

    if (uiAllowed)
    {
        // These children drop their look-and-feel before hitboxLookAndFeel is destroyed, because
        // logoHitbox still points at that object until this loop runs.
        for (auto* c : std::initializer_list<juce::Component*> { &hpfKnob, &mixKnob, &lpfKnob, &biteSaturationSlider,
                                                                 &driveSaturationSlider, &logoHitbox })
            c->setLookAndFeel (nullptr);

        hitboxLookAndFeel.reset();
        setLookAndFeel (nullptr);
    }
}

// Clears the std::function callbacks that capture this on the top bar, the logo, the five knobs
// and sliders, and the delay box. It then removes the editor as listener from each listed button.
void VornaAudioProcessorEditor::detachControlCallbacks()
{
    settingsToggleButton.onClick = nullptr;
    logoHitbox.onClick = nullptr;
    slotAButton.onRightClick = nullptr;
    slotBButton.onRightClick = nullptr;

    for (auto* s : { &hpfKnob, &mixKnob, &lpfKnob, &biteSaturationSlider, &driveSaturationSlider })
    {
        s->onValueChange = nullptr;
        s->onDragStart = nullptr;
        s->onDragEnd = nullptr;
    }

    delayBox.clearCallbacks();

    for (auto* b : { &prevPresetButton, &nextPresetButton, &presetDisplay, &slotAButton, &slotBButton,
                     &settingsToggleButton, &manualButton, &websiteButton, &shortcutsButton, &channelModeButton,
                     &limiterModeButton, &phaseButton, &filterPlacementButton })
        b->removeListener (this);
}

// reset destroys each attachment and ends its tie between widget and parameter. A pointer that is
// already null stays null, so a second call changes nothing.
void VornaAudioProcessorEditor::releaseParameterAttachments()
{
    for (auto* a : { &driveAttachment, &levelAttachment, &toneAttachment, &biteAttachment, &inputGainAttachment,
                     &outputGainAttachment, &hpfAttachment, &mixAttachment, &lpfAttachment })
        a->reset();

    for (auto* a : { &bypassAttachment, &modeAttachment, &channelModeAttachment, &phaseAttachment,
                     &filterPlacementAttachment })
        a->reset();
}

void VornaAudioProcessorEditor::quiesceEditorWidgets()
{
    // Runs only on the message thread itself, not on a thread that merely holds the lock.
    if (! juce::MessageManager::existsAndIsCurrentThread())
        return;

    stopTimer();
    inputMeter.clearSources();
    outputMeter.clearSources();

    // Any open value editor on the seven knobs is dismissed before the small knobs lose their
    // callbacks and look-and-feel.
    for (auto* k : { &driveKnob, &levelKnob, &toneKnob, &biteKnob, &hpfKnob, &mixKnob, &lpfKnob })
        k->dismissValueEditor();

    for (auto* k : { &hpfKnob, &mixKnob, &lpfKnob })
    {
        k->onValueChange = nullptr;
        k->onDragStart = nullptr;
        k->onDragEnd = nullptr;
        k->setLookAndFeel (nullptr);
    }

    for (auto* o : { &hpfOverlay, &mixOverlay, &lpfOverlay })
    {
        // Each overlay's slider pointer is cleared before its repaint is requested.
        o->slider = nullptr;
        o->repaint();
    }
}

//==============================================================================
void VornaAudioProcessorEditor::styleMainKnob (InteractiveSlider& knob)
{
    addAndMakeVisible (knob);
    // The knob cannot take keyboard focus, so clicking it leaves the focus where it was.
    knob.setWantsKeyboardFocus (false);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    knob.getProperties().set ("knob_type", "od");
    knob.valueFontHeight = 18.0f;
    knob.setColour (juce::Slider::textBoxTextColourId, juce::Colours::white);
}

void VornaAudioProcessorEditor::styleTopBarButton (BarButton& button)
{
    addAndMakeVisible (button);
    // Every top-bar button reports to the editor's buttonClicked, which the shortcut commands also
    // call for the preset arrows. All four corners start rounded, and setUpTopBar narrows them per
    // button.
    button.addListener (this);
    button.drawOutline = false;
    button.topBarStyle = true;
    button.cornerRadius = 12.0f;
    button.setRoundedCorners (true, true, true, true);
}

void VornaAudioProcessorEditor::setUpMainKnobs()
{
    auto& state = audioProcessor.getParameterState();
    // Knobs and the attachments array below are matched by index, so both must keep the same order
    // and length.
    const std::pair<InteractiveSlider*, const char*> knobs[] = {
        { &driveKnob, ParamIds::vornaDrive },
        { &levelKnob, ParamIds::vornaLevel },
        { &toneKnob, ParamIds::vornaTone },
        { &biteKnob, ParamIds::vornaBite },
    };
    std::unique_ptr<SliderAttachment>* attachments[] = { &driveAttachment, &levelAttachment, &toneAttachment,
                                                         &biteAttachment };

    for (size_t i = 0; i < std::size (knobs); ++i)
    {
        styleMainKnob (*knobs[i].first);
        *attachments[i] = nolAaxAutomation::attachSliderToParameter (state, knobs[i].second, *knobs[i].first);
        // Sets each knob's return to its parameter's default, looked up by the same ID that was
        // used for the attachment.
        nolControlBindings::setKnobDefaultReturn (state, *knobs[i].first, knobs[i].second);
    }
}

void VornaAudioProcessorEditor::setUpGainSliders()
{
    auto& state = audioProcessor.getParameterState();

    addAndMakeVisible (inputSlider);
    inputSlider.setThumbHeight (16);
    inputGainAttachment = nolAaxAutomation::attachSliderToParameter (state, ParamIds::inputGain, inputSlider);

    addAndMakeVisible (outputSlider);
    outputSlider.setThumbHeight (16);
    outputGainAttachment = nolAaxAutomation::attachSliderToParameter (state, ParamIds::outputGain, outputSlider);

    addAndMakeVisible (inputMeter);
    addAndMakeVisible (outputMeter);
    // The meters are placed behind their sliders, and resized repeats this after setting bounds.
    inputMeter.toBehind (&inputSlider);
    outputMeter.toBehind (&outputSlider);

    // Each meter reads a position from the processor and the meter-active flag from refreshTick.
    // Both lambdas capture this, which is why the destructor clears the sources.
    inputMeter.setSources ([this] { return audioProcessor.getInputMeterPosition(); },
                           [this] { return refreshTick.isMeterActive(); });
    outputMeter.setSources ([this] { return audioProcessor.getOutputMeterPosition(); },
                            [this] { return refreshTick.isMeterActive(); });
}

void VornaAudioProcessorEditor::setUpPedalSwitches()
{
    auto& state = audioProcessor.getParameterState();

    addAndMakeVisible (ledView);
    ledView.setImage (ledImage);
    ledView.setInterceptsMouseClicks (false, false);
    // The LED starts visible only when the parameter views report no bypass.
    ledView.setVisible (! parameterViews.isBypassed());

    addAndMakeVisible (bypassButton);
    bypassButton.onImage = footswitchImage;
    bypassButton.offImage = footswitchImage;
    bypassButton.drawOnlyWhenDown = true;
    bypassAttachment = nolAaxAutomation::attachButtonToParameter (state, ParamIds::bypassOn, bypassButton);

    addAndMakeVisible (modeButton);
    modeButton.onImage = {};
    modeButton.offImage = modeSwitchImage;
    // onImage is empty, so only offImage holds an image for this switch.
    modeButton.noImageFallback = true;
    modeAttachment = nolAaxAutomation::attachButtonToParameter (state, ParamIds::vornaMode, modeButton);
}

void VornaAudioProcessorEditor::setUpPanels()
{
    // Panels are added as children and then hidden, so they hold their place in the z-order before
    // panelLayers shows them.
    for (auto* panel : { &settingsPanel, &saturationPanel, &infoPanel })
    {
        addAndMakeVisible (*panel);
        panel->setOpaque (false);
        panel->setVisible (false);
    }

    addAndMakeVisible (logoHitbox);
    logoHitbox.setButtonText ({});

    // All four button colours are made transparent, so the hitbox draws no button face or text.
    for (auto id : { juce::TextButton::buttonColourId, juce::TextButton::buttonOnColourId,
                     juce::TextButton::textColourOffId, juce::TextButton::textColourOnId })
        logoHitbox.setColour (id, juce::Colours::transparentBlack);

    logoHitbox.setWantsKeyboardFocus (false);
    // The editor owns this look-and-feel, and the destructor clears logoHitbox's pointer to it
    // before resetting it.
    hitboxLookAndFeel = std::make_unique<NolSigHitboxLNF>();
    logoHitbox.setLookAndFeel (hitboxLookAndFeel.get());
    logoHitbox.onClick = [this] { panelLayers.toggleInfoPanel(); };
}

void VornaAudioProcessorEditor::setUpTopBar()
{
    for (auto* b : { &prevPresetButton, &nextPresetButton, &presetDisplay, &slotAButton, &slotBButton,
                     &settingsToggleButton })
        styleTopBarButton (*b);

    presetDisplay.cornerRadius = 0.0f;
    presetDisplay.setRoundedCorners (false, false, false, false);
    presetDisplay.justification = juce::Justification::centred;
    presetDisplay.lightText = true;
    presetDisplay.setTriggeredOnMouseDown (true);

    for (auto* b : { &prevPresetButton, &nextPresetButton })
    {
        b->lightText = true;
        b->setWantsKeyboardFocus (false);
    }

    // Corners: top-left, top-right, bottom-right, bottom-left.
    prevPresetButton.setRoundedCorners (true, false, false, true);
    slotAButton.setRoundedCorners (true, false, false, true);
    nextPresetButton.setRoundedCorners (false, true, true, false);
    slotBButton.setRoundedCorners (false, true, true, false);

    slotMirror.takeActiveSlotAtStart();

    // Right-click on A opens the state menu for slot 0, and right-click on B for slot 1.
    slotAButton.onRightClick = [this] (const juce::MouseEvent&) { stateMenu.showStateMenu (0, &slotAButton); };
    slotBButton.onRightClick = [this] (const juce::MouseEvent&) { stateMenu.showStateMenu (1, &slotBButton); };
    // setClickingTogglesState flips the toggle before onClick runs, so onClick reads the new state
    // to show or hide the settings panel.
    settingsToggleButton.onClick = [this] { panelLayers.setSettingsPanelVisible (settingsToggleButton.getToggleState()); };
    settingsToggleButton.setClickingTogglesState (true);
}

void VornaAudioProcessorEditor::setUpOverlays()
{
    // The overlays are added hidden. dimOverlay passes mouse clicks through but can still take
    // keyboard focus.
    addChildComponent (dimOverlay);
    dimOverlay.colour = juce::Colours::black;
    dimOverlay.cornerRadius = 0.0f;
    dimOverlay.setInterceptsMouseClicks (false, false);
    dimOverlay.setWantsKeyboardFocus (true);

    addChildComponent (presetFlashOverlay);
    presetFlashOverlay.colour = juce::Colours::white;
    presetFlashOverlay.cornerRadius = 0.0f;
    presetFlashOverlay.roundedCorners = { false, false, false, false };

    addChildComponent (buttonFlashOverlay);
}

//==============================================================================
void VornaAudioProcessorEditor::paint (juce::Graphics& g)
{
    // fillDestination stretches the image over the whole local bounds.
    if (backgroundImage.isValid())
        g.drawImage (backgroundImage, getLocalBounds().toFloat(), juce::RectanglePlacement::fillDestination);
}

void VornaAudioProcessorEditor::resized()
{
    // The layout uses fixed design coordinates. Each top-bar button chains from the previous right
    // edge: 134 + 34 = 168 for the display, 344 for '>', 344 + 34 + 8 = 386 for A, 420 for B and
    // 454 + 8 = 462 for the settings toggle.
    prevPresetButton.setBounds (134, 15, 34, 34);
    presetDisplay.setBounds (168, 15, 176, 34);
    nextPresetButton.setBounds (presetDisplay.getRight(), 15, 34, 34);
    slotAButton.setBounds (nextPresetButton.getRight() + 8, 15, 34, 34);
    slotBButton.setBounds (slotAButton.getRight(), 15, 34, 34);
    settingsToggleButton.setBounds (slotBButton.getRight() + 8, 15, 34, 34);

    driveKnob.setBounds (160, 112, 80, 80);
    levelKnob.setBounds (272, 112, 80, 80);
    toneKnob.setBounds (160, 224, 80, 80);
    biteKnob.setBounds (272, 224, 80, 80);
    ledView.setBounds (224, 192, 64, 48);
    modeButton.setBounds (232, 337, 48, 48);
    bypassButton.setBounds (240, 416, 48, 48);

    inputMeter.setBounds (64, 176, 8, 176);
    outputMeter.setBounds (440, 176, 8, 176);
    inputSlider.setBounds (28, 146, 80, 298);
    outputSlider.setBounds (404, 146, 80, 298);
    // The meters are sent behind their sliders again after every layout.
    inputMeter.toBehind (&inputSlider);
    outputMeter.toBehind (&outputSlider);

    logoHitbox.setBounds (16, 0, 128, 64);
    infoPanel.setBounds (8, 72, 240, 288);
    manualButton.setBounds (56, 152, 128, 32);
    websiteButton.setBounds (56, 192, 128, 32);
    shortcutsButton.setBounds (56, 232, 128, 32);

    settingsPanel.setBounds (256, 72, 240, 344);
    // The saturation panel takes the settings panel's bounds, so both fill the same 240 by 344
    // area at (256, 72).
    saturationPanel.setBounds (settingsPanel.getBounds());
    channelModeButton.setBounds (56, 24, 128, 32);
    limiterModeButton.setBounds (56, 64, 128, 32);
    phaseButton.setBounds (56, 104, 60, 32);
    delayBox.setBounds (124, 104, 60, 32);
    filterPlacementButton.setBounds (56, 144, 128, 32);
    hpfKnob.setBounds (16, 200, 64, 64);
    mixKnob.setBounds (88, 200, 64, 64);
    lpfKnob.setBounds (160, 200, 64, 64);
    hpfOverlay.setBounds (16, 272, 64, 16);
    mixOverlay.setBounds (88, 272, 64, 16);
    lpfOverlay.setBounds (160, 272, 64, 16);

    biteSaturationSlider.setBounds (16, 112, 64, 64);
    driveSaturationSlider.setBounds (160, 112, 64, 64);
    biteSaturationLabel.setBounds (16, 184, 64, 16);
    driveSaturationLabel.setBounds (160, 184, 64, 16);
    versionLabel.setBounds (16, 304, 208, 16);

    // The dim overlay covers everything below the 64-pixel top bar. jmax holds its height at zero
    // rather than negative when the editor is shorter than 64.
    dimOverlay.setBounds (0, 64, getWidth(), juce::jmax (0, getHeight() - 64));

    // Restacking runs last, so the layer order is set after the toBehind calls above.
    panelLayers.restackLayers();
}
