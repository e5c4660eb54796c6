// What the editor's buttons do, how its panels open and close, the stacking of its layers, the settings
// toggles' texts and colours, and the short flashes that acknowledge a click.

#include "VornaAudioProcessorEditor.h"

#include "EditorButtonColours.h"
#include "processor/params/ParameterIds.h"
#include "ui/editor/rescale/SizeMenuBox.h"
#include "ui/kit/Palette.h"

namespace ParamIds = nolSig::ParamIds;

namespace
{
// Length in milliseconds of the fade in and out of the info and settings panels.
constexpr int panelFadeMs = 200;
// Peak alpha of the dim overlay while the pedal is bypassed.
constexpr float bypassDimAlpha = 0.72f;
// The maker's pages; the real addresses are still to be set.
const char* const manualAddress = "https://nolsig.example/manuals";
const char* const websiteAddress = "https://nolsig.example/vorna";
} // namespace

//==============================================================================
void VornaAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    if (isClosing)
        return;

    // Every bar button except the preset display gets a flash at 0.4 peak alpha; the display opens
    // its menu instead.
    if (auto* bar = dynamic_cast<BarButton*> (button); bar != nullptr && bar != &presetDisplay)
        flashButton (bar, 0.4f);

    if (button == &slotAButton || button == &slotBButton)
    {
        if (button == &slotAButton)
            audioProcessor.getSlotBank().switchToSlotA();
        else
            audioProcessor.getSlotBank().switchToSlotB();

        // Buttons, tag and display follow the slot that the bank reports as active.
        showActiveSlot();
    }
    else if (button == &prevPresetButton || button == &nextPresetButton)
    {
        stepPreset (button == &nextPresetButton ? 1 : -1);
    }
    else if (button == &presetDisplay)
    {
        togglePresetMenu();
    }
    else if (button == &manualButton || button == &websiteButton)
    {
        if (openLink)
            openLink (juce::URL (button == &manualButton ? manualAddress : websiteAddress));
    }
    else if (button == &shortcutsButton)
    {
        toggleShortcutsSwitch();
    }
    else if (button == &limiterModeButton)
    {
        // Limiter mode has no attachment, so it is cycled here and its text is set at once.
        cycleChoiceParameter (audioProcessor.getParameterState(), ParamIds::limiterButton);
        updateLimiterModeText();
    }
    else if (button == &channelModeButton)
    {
        // After the button's attachment has changed the parameter.
        juce::MessageManager::callAsync (
            [safe = juce::Component::SafePointer<VornaAudioProcessorEditor> (this)] {
                // A deleted editor turns the safe pointer null; isClosing covers a teardown
                // already started.
                if (safe != nullptr && ! safe->isClosing)
                    safe->updateChannelModeText();
            });
    }
}

void VornaAudioProcessorEditor::showActiveSlot()
{
    // The processor may refuse a switch; the buttons show the slot that is active.
    currentSlot = audioProcessor.getSlotBank().getActiveSlot();
    // The remembered failed preset is dropped, so one that failed in the previous slot does not
    // steer the arrows in this one.
    triedPreset = {};
    slotAButton.setActive (currentSlot == 0);
    slotBButton.setActive (currentSlot == 1);

    // Tag, slot contents and then the display text are refreshed, in that order, for the slot now
    // active.
    refreshSlotPresetTag (currentSlot);
    syncSlotFromProcessor (currentSlot);
    updatePresetDisplay();
}

void VornaAudioProcessorEditor::stepPreset (int step)
{
    // The preset list is built on first use.
    if (! presetListBuilt)
        refreshPresetList();

    // With no store or an empty list, the arrows do nothing.
    if (presetStore == nullptr || presetList.empty())
        return;

    const auto slotTag = slotMirror[(size_t) currentSlot].presetTag.trim();
    // The current slot's trimmed tag is the starting point; an empty tag falls back to the first
    // preset's tag.
    auto key = slotTag.isNotEmpty() ? slotTag : presetList.front().tag;
    const int n = (int) presetList.size();

    const auto indexOf = [this, n] (const juce::String& tag) {
        for (int k = 0; k < n; ++k)
            if (presetList[(size_t) k].tag == tag)
                return k;

        return -1;
    };

    // -1 when the key is not in the list; jmax below then treats it as index 0.
    int i = indexOf (key);

    // After a preset that could not be loaded the arrows go on from it, so one broken file does not stop them.
    if (triedPreset.slot == currentSlot && triedPreset.slotTag == slotTag)
        if (const int tried = indexOf (triedPreset.tag); tried >= 0)
            i = tried;

    // Adding n keeps the sum positive before the modulo, so stepping wraps both ways: with n = 5,
    // i = 0 and step -1, (0+5-1)%5 = 4 picks the last preset, and i = 4 with step +1 gives
    // (4+5+1)%5 = 0, the first.
    const auto next = presetList[(size_t) ((juce::jmax (0, i) + n + step) % n)].tag;

    // A failed load is remembered with the slot and the slot's tag at that moment; it is reused
    // only while both still match.
    if (! loadPresetByTag (next))
        triedPreset = { next, slotTag, currentSlot };
}

void VornaAudioProcessorEditor::toggleShortcutsSwitch()
{
    auto& state = audioProcessor.getKeyboardShortcutSwitch().word();
    // The new state is the inverse of bit 0 of the shared word: a clear bit writes enabled, and a
    // set bit writes disabled.
    const bool enabled = (state.load() & 1) == 0;

    nolUiShortcuts::writeShortcutsEnabled (&state, nolUiShortcuts::getShortcutsSettingsFile ("VORNA"), enabled);

    // Only non-standalone builds also send the change through the shortcuts registry, tagged with
    // the wrapper type.
    if (audioProcessor.wrapperType != juce::AudioProcessor::wrapperType_Standalone)
        nolUiShortcuts::notifyShortcutsChanged (nolUiShortcuts::getShortcutsRegistry(), &state, "VORNA",
                                                (int) audioProcessor.wrapperType, enabled);

    updateShortcutsButton();
}

//==============================================================================
void VornaAudioProcessorEditor::fadeBypassDim (bool bypassed)
{
    // The dim state is recorded before the fade, then the layers are restacked so the overlay sits
    // in its place.
    dimShown = bypassed;

    if (bypassed)
        dimOverlay.fadeIn (bypassDimAlpha);
    else
        dimOverlay.fadeOut();

    restackLayers();
}

void VornaAudioProcessorEditor::restackLayers()
{
    // While any dialog host exists the dim overlay is hidden; this runs even during teardown,
    // since it comes before the isClosing check.
    if (! dialogHosts.empty())
        dimOverlay.setVisible (false);

    if (isClosing)
        return;

    // Each toFront lifts a component above the ones before it, so the list runs from bottom to
    // top: dim overlay lowest, then the panels, the top-bar buttons, and the two flash overlays
    // highest, all without taking focus.
    for (auto* c : std::initializer_list<juce::Component*> {
             &dimOverlay, &infoPanel, &settingsPanel, &saturationPanel, &prevPresetButton, &nextPresetButton,
             &presetDisplay, &slotAButton, &slotBButton, &settingsToggleButton, &presetFlashOverlay,
             &buttonFlashOverlay })
        c->toFront (false);

    // An open interface-size menu lives inside the editor and stays above the flashes.
    nolRescale::SizeMenuBox::bringToFrontIn (*this);

    // Open call-out boxes are raised above all of that, with focus.
    for (auto* callout : { presetCallout.getComponent(), stateMenuCallout.getComponent() })
        if (auto* box = dynamic_cast<juce::CallOutBox*> (callout); box != nullptr && box->isShowing())
            box->toFront (true);

    // The top dialog host is sized to cover the whole editor before it is brought to the front.
    if (dialogCount > 0 && topDialogHost != nullptr)
        topDialogHost->setBounds (getLocalBounds());

    bringTopDialogToFront();
}

void VornaAudioProcessorEditor::toggleInfoPanel()
{
    // Hiding stops the global mouse closer; showing starts it, so a press anywhere outside the
    // panel can close it.
    if (infoPanel.isVisible())
    {
        panelAnimator.fadeOut (&infoPanel, panelFadeMs);
        setGlobalMouseCloserActive (false);
    }
    else
    {
        // fadeIn makes the panel visible itself; made visible first, it would skip the fade.
        panelAnimator.fadeIn (&infoPanel, panelFadeMs);
        setGlobalMouseCloserActive (true);
    }

    restackLayers();
}

void VornaAudioProcessorEditor::setSettingsPanelVisible (bool show)
{
    // The toggle reads "-" while the panel is shown and "+" while it is hidden.
    settingsToggleButton.setButtonText (show ? "-" : "+");

    if (show)
    {
        // The views are refreshed before the fade-in, so the panel appears with current values.
        refreshParameterViews();
        panelAnimator.fadeIn (&settingsPanel, panelFadeMs);
    }
    else
    {
        panelAnimator.fadeOut (&settingsPanel, panelFadeMs);
    }

    restackLayers();
}

bool VornaAudioProcessorEditor::toggleSaturationPanel()
{
    // Unlike the other panels, this one is toggled by its own flag and shown or hidden at once,
    // without a fade.
    saturationPanelVisible = ! saturationPanelVisible;
    saturationPanel.setVisible (saturationPanelVisible);

    if (saturationPanelVisible)
    {
        // The sliders take the processor's current scales without notification, so loading them
        // feeds nothing back.
        biteSaturationSlider.setValue (audioProcessor.getBiteSaturationScale(), juce::dontSendNotification);
        driveSaturationSlider.setValue (audioProcessor.getDriveSaturationScale(), juce::dontSendNotification);
        saturationPanel.toFront (false);
    }

    restackLayers();
    return true;
}

//==============================================================================
VornaAudioProcessorEditor::NolSigGlobalMouseCloser::NolSigGlobalMouseCloser (VornaAudioProcessorEditor& e)
    : editor (&e)
{
}

// The pointer is nulled, so mouseDown's null check stops any further forwarding.
VornaAudioProcessorEditor::NolSigGlobalMouseCloser::~NolSigGlobalMouseCloser() { editor = nullptr; }

void VornaAudioProcessorEditor::NolSigGlobalMouseCloser::mouseDown (const juce::MouseEvent& e)
{
    // Presses anywhere on the desktop reach the editor, marked as not coming from the editor
    // itself.
    if (editor != nullptr)
        editor->handleCloseClick (e, false);
}

void VornaAudioProcessorEditor::mouseDown (const juce::MouseEvent& e) { handleCloseClick (e, true); }

void VornaAudioProcessorEditor::setGlobalMouseCloserActive (bool on)
{
    // The registration flag keeps adding and removing paired; repeating the current state does
    // nothing.
    if (on && ! mouseCloserRegistered)
    {
        juce::Desktop::getInstance().addGlobalMouseListener (&mouseCloser);
        mouseCloserRegistered = true;
    }
    else if (! on && mouseCloserRegistered)
    {
        juce::Desktop::getInstance().removeGlobalMouseListener (&mouseCloser);
        mouseCloserRegistered = false;
    }
}

bool VornaAudioProcessorEditor::shouldCloseInfoPanelAt (juce::Point<int> p) const
{
    // Nothing closes while the info panel is hidden or a dialog is open.
    if (! infoPanel.isVisible() || dialogCount > 0)
        return false;

    // Presses inside the panel or on the logo hitbox are left alone; only presses outside both
    // close it.
    return ! infoPanel.getScreenBounds().contains (p) && ! logoHitbox.getScreenBounds().contains (p);
}

void VornaAudioProcessorEditor::handleCloseClick (const juce::MouseEvent& e, bool fromEditor)
{
    const auto now = juce::Time::getMillisecondCounter();
    // The position is taken in screen coordinates, so it compares directly with the screen bounds
    // in shouldCloseInfoPanelAt.
    const auto p = e.eventComponent != nullptr ? e.eventComponent->localPointToGlobal (e.getPosition())
                                               : e.getScreenPosition();

    // The closer and the editor both see a press on the editor: handle it once.
    if (now == lastCloseClickTime && p == lastCloseClickPosition)
        return;

    if (shouldCloseInfoPanelAt (p))
    {
        // The time and place are recorded only when a close is scheduled, so the second copy of
        // the same press is skipped.
        lastCloseClickTime = now;
        lastCloseClickPosition = p;
        // The toggle is posted to run after the current mouse event, and it re-checks that the
        // panel is still visible, since something may have closed it in between.
        juce::MessageManager::callAsync (
            [safe = juce::Component::SafePointer<VornaAudioProcessorEditor> (this)] {
                if (safe != nullptr && ! safe->isClosing && safe->infoPanel.isVisible())
                    safe->toggleInfoPanel();
            });
        return;
    }

    // A press on the editor's bare background takes keyboard focus, so key presses then go to the
    // editor.
    if (fromEditor && e.eventComponent == this && ! hasKeyboardFocus (true))
        grabKeyboardFocus();
}

void VornaAudioProcessorEditor::visibilityChanged()
{
    if (isClosing)
        return;

    if (isShowing())
    {
        updateChannelModeText();
        startTimer (16);
        // The slow-tick clock restarts from now, so hidden time is not counted toward it.
        lastSlowTickMs = juce::Time::getMillisecondCounter();
        timerCallback();

        // A change signalled while the editor was hidden.
        if (slotNamesChanged.load())
            triggerAsyncUpdate();
    }
    else
    {
        stopTimer();
    }
}

void VornaAudioProcessorEditor::parentHierarchyChanged() { visibilityChanged(); }

//==============================================================================
void VornaAudioProcessorEditor::componentVisibilityChanged (juce::Component& c)
{
    if (isClosing || dynamic_cast<juce::CallOutBox*> (&c) == nullptr)
        return;

    juce::Timer::callAfterDelay (1,
                                 [safe = juce::Component::SafePointer<VornaAudioProcessorEditor> (this)] {
                                     if (safe != nullptr && ! safe->isClosing)
                                         safe->releasePresetMenuHoverLocks();
                                 });
}

void VornaAudioProcessorEditor::componentBeingDeleted (juce::Component& c)
{
    if (isClosing)
        return;

    // Each callout pointer that names the box being deleted is cleared.
    if (presetCallout.getComponent() == &c)
        presetCallout = nullptr;

    if (stateMenuCallout.getComponent() == &c)
        stateMenuCallout = nullptr;

    releasePresetMenuHoverLocks();
}

void VornaAudioProcessorEditor::releasePresetMenuHoverLocks()
{
    // While the preset call-out still shows, the locks stay in place.
    if (auto* box = dynamic_cast<juce::CallOutBox*> (presetCallout.getComponent()); box != nullptr && box->isShowing())
        return;

    for (auto* b : { &prevPresetButton, &presetDisplay, &nextPresetButton })
        b->getProperties().set ("menuHoverLock", false);

    // During teardown the hover is reset outright; otherwise only buttons not under the mouse fade
    // their hover to zero.
    if (isClosing)
    {
        for (auto* b : { &prevPresetButton, &presetDisplay, &nextPresetButton })
            b->resetHover();
    }
    else
    {
        resetTopBarHover();
    }
}

void VornaAudioProcessorEditor::resetTopBarHover()
{
    // The mouse position is in screen coordinates, which matches getScreenBounds.
    const auto m = juce::Desktop::getMousePosition();

    for (auto* b : { &prevPresetButton, &presetDisplay, &nextPresetButton })
        if (! b->getScreenBounds().contains (m))
            b->setHoverTarget (0.0f);
}

//==============================================================================
void VornaAudioProcessorEditor::updateChannelModeText()
{
    const auto layout = audioProcessor.getBusesLayout();
    // Stereo means that the main input and output buses both have two channels.
    const bool stereo = mainBusChannels (layout, true) == 2 && mainBusChannels (layout, false) == 2;

    // The parameter decides when there is one; the toggle state only stands in for a missing parameter.
    const bool dual = channelModeParameter != nullptr ? isParameterOn (channelModeParameter)
                                                      : channelModeButton.getToggleState();
    // The state is set without notification, so the attachment is not driven back.
    channelModeButton.setToggleState (dual, juce::dontSendNotification);

    // Without stereo the button becomes a passive MONO label that takes no clicks and does not
    // toggle.
    if (! stereo)
    {
        channelModeButton.setInterceptsMouseClicks (false, false);
        channelModeButton.setClickingTogglesState (false);
        channelModeButton.setHoverHighlightEnabled (false);
        channelModeButton.setPanelStyle (false);
        channelModeButton.resetHover();
        channelModeButton.setButtonText ("MONO");
        channelModeButton.setCustomColours (juce::Colour (palette::charcoal).withAlpha ((juce::uint8) 0x8c),
                                            juce::Colour (palette::silver));
    }
    else
    {
        channelModeButton.setInterceptsMouseClicks (true, true);
        channelModeButton.setClickingTogglesState (true);
        channelModeButton.setHoverHighlightEnabled (false);
        channelModeButton.setPanelStyle (true);

        if (dual)
        {
            channelModeButton.setButtonText ("DUAL MONO");
            channelModeButton.setCustomColours (juce::Colour (palette::paleGrey), juce::Colours::black);
        }
        else
        {
            channelModeButton.setButtonText ("STEREO");
            channelModeButton.setCustomColours (juce::Colour (palette::charcoal), juce::Colours::white);
        }
    }

    channelModeButton.repaint();
}

void VornaAudioProcessorEditor::updatePhaseAndFilterTexts()
{
    // Each flag picks both text and fill: pale grey when on, charcoal when off.
    const bool post = isParameterOn (filterPlacementParameter);
    const bool flip = isParameterOn (phaseFlipParameter);

    filterPlacementButton.setButtonText (post ? "FILTERS: POST" : "FILTERS: PRE");
    filterPlacementButton.setCustomColours (post ? juce::Colour (palette::paleGrey) : juce::Colour (palette::charcoal), juce::Colours::white);

    phaseButton.setButtonText (flip ? "PH 180" : "PH 0");
    phaseButton.setCustomColours (flip ? juce::Colour (palette::paleGrey) : juce::Colour (palette::charcoal), juce::Colours::white);
}

void VornaAudioProcessorEditor::updateLimiterModeText()
{
    // The mode comes from the choice's index, or else from the raw parameter mapped from 0..1 to
    // its range and rounded; with neither, it stays 0.
    int mode = 0;

    if (limiterChoice != nullptr)
        mode = limiterChoice->getIndex();
    else if (limiterParameter != nullptr)
        mode = juce::roundToInt (limiterParameter->convertFrom0to1 (limiterParameter->getValue()));

    // The mode is clamped to index the three texts, so a rounded 3 shows AGGRO and a negative
    // value shows OFF.
    mode = juce::jlimit (0, 2, mode);

    static const char* const texts[] = { "OFF", "SAFE", "AGGRO" };
    const auto colours = getLimiterModeColours (mode);
    limiterModeButton.setButtonText (texts[mode]);
    limiterModeButton.setCustomColours (colours.first, colours.second);
}

//==============================================================================
void VornaAudioProcessorEditor::flashButton (juce::Component* button, float peakAlpha)
{
    // A null button is ignored.
    if (button == nullptr)
        return;

    buttonFlashOverlay.colour = juce::Colours::white;

    // The overlay copies a bar button's corner shape so the flash matches it; any other component
    // gets a 12 px radius with default corners.
    if (auto* bar = dynamic_cast<BarButton*> (button))
    {
        buttonFlashOverlay.cornerRadius = bar->cornerRadius;
        buttonFlashOverlay.roundedCorners = bar->getRoundedCorners();
    }
    else
    {
        buttonFlashOverlay.cornerRadius = 12.0f;
        buttonFlashOverlay.roundedCorners = {};
    }

    // The overlay moves into the button's parent, because the button's bounds are in that parent's
    // coordinates; a button with no parent falls back to the editor.
    auto* target = button->getParentComponent() != nullptr ? button->getParentComponent() : this;

    if (buttonFlashOverlay.getParentComponent() != target)
    {
        if (auto* parent = buttonFlashOverlay.getParentComponent())
            parent->removeChildComponent (&buttonFlashOverlay);

        target->addAndMakeVisible (buttonFlashOverlay);
    }

    buttonFlashOverlay.setBounds (button->getBounds());
    buttonFlashOverlay.toFront (false);
    buttonFlashOverlay.flash (60, 260, peakAlpha, 1);
    // After the flash is raised, the size menu and the top dialog are raised again, so they stay
    // above it.
    nolRescale::SizeMenuBox::bringToFrontIn (*this);

    bringTopDialogToFront();
}

void VornaAudioProcessorEditor::flashSlotButton (int slot)
{
    BarButton* button = nullptr;

    // Slot 0 picks A and slot 1 picks B; any other value picks B when the bank is in state A, and
    // A otherwise.
    if (slot == 0)
        button = &slotAButton;
    else if (slot == 1)
        button = &slotBButton;
    else
        button = audioProcessor.getSlotBank().isStateA() ? &slotBButton : &slotAButton;

    flashButton (button, 0.4f);
    buttonFlashOverlay.flash (60, 260, 0.4f, 2);

    // The flash came to the front once more; an open menu or dialog stays above it.
    nolRescale::SizeMenuBox::bringToFrontIn (*this);

    bringTopDialogToFront();
}
