// The editor's 16 ms timer, the animation step and how the view follows the processor.

#include "VornaAudioProcessorEditor.h"

#include "processor/params/ParameterIds.h"

namespace ParamIds = nolSig::ParamIds;

namespace
{
// Minimum gap between runs of the slow part of timerCallback (transport, bus layout and meters).
constexpr juce::uint32 slowTickMs = 16;
} // namespace

// Animations and parameter views advance on every call; the rest runs only once 16 ms or more have
// passed since the last slow tick.
void VornaAudioProcessorEditor::timerCallback()
{
    if (isClosing)
        return;

    const auto now = juce::Time::getMillisecondCounter();
    tickAnimations (now);
    refreshParameterViews();

    // The unsigned subtraction survives counter wrap: last = 0xFFFFFFF0 and now = 5 give 21, so
    // the slow tick still runs.
    if ((juce::uint32) (now - lastSlowTickMs) < slowTickMs)
        return;

    lastSlowTickMs = now;
    meterActive = audioProcessor.isTransportActive();

    const auto layout = audioProcessor.getBusesLayout();
    const int in = mainBusChannels (layout, true);
    const int out = mainBusChannels (layout, false);

    // The channel text is rebuilt only when a main bus count changes, for example when the input
    // goes from 1 to 2 channels.
    if (in != busInputChannels || out != busOutputChannels)
    {
        busInputChannels = in;
        busOutputChannels = out;
        updateChannelModeText();
    }

    inputMeter.tick();
    outputMeter.tick();
}

// Every animated part gets the same timestamp, so they advance in step.
void VornaAudioProcessorEditor::tickAnimations (juce::uint32 nowMs)
{
    logoHitbox.tick (nowMs);

    for (auto* overlay : { &dimOverlay, &presetFlashOverlay, &buttonFlashOverlay })
        overlay->tick (nowMs);

    inputSlider.tick (nowMs);
    outputSlider.tick (nowMs);

    for (auto* overlay : { &hpfOverlay, &mixOverlay, &lpfOverlay })
        overlay->tick (nowMs);

    biteSaturationSlider.tick (nowMs);
    driveSaturationSlider.tick (nowMs);
    delayBox.tick (nowMs);
}

// Compares each polled parameter with its seen* copy and redraws only what changed.
// loadPresetByTag also calls this right after a load.
void VornaAudioProcessorEditor::refreshParameterViews()
{
    const bool bypassed = isParameterOn (bypassParameter);

    if (bypassed != seenBypassOn)
    {
        seenBypassOn = bypassed;
        ledView.setVisible (! bypassed);

        // dimShown tracks the dim separately, so a fade starts only when the dim does not already
        // match.
        if (bypassed != dimShown)
            fadeBypassDim (bypassed);
    }

    const bool post = isParameterOn (filterPlacementParameter);
    const bool flip = isParameterOn (phaseFlipParameter);

    if (post != seenFiltersPost || flip != seenPhaseFlip)
    {
        seenFiltersPost = post;
        seenPhaseFlip = flip;
        updatePhaseAndFilterTexts();
    }

    int mode = 0;

    // A choice parameter is read by index, any other by its rounded real value, and a missing one
    // as 0. The clamp shows an out-of-range value such as 3 as 2.
    if (limiterChoice != nullptr)
        mode = juce::roundToInt (limiterChoice->getIndex());
    else if (limiterParameter != nullptr)
        mode = juce::roundToInt (limiterParameter->convertFrom0to1 (limiterParameter->getValue()));

    mode = juce::jlimit (0, 2, mode);

    if (mode != seenLimiterMode)
    {
        seenLimiterMode = mode;
        updateLimiterModeText();
    }

    const bool dual = isParameterOn (channelModeParameter);

    if (dual != seenDualMono)
    {
        seenDualMono = dual;
        updateChannelModeText();
    }

    // The dirty flag is read from the slot bank on every call, but the display is redrawn only
    // when it changes.
    if (currentSlot == 0 || currentSlot == 1)
    {
        const bool dirty = audioProcessor.getSlotBank().isSlotDirty (currentSlot);
        auto& entry = slotMirror[(size_t) currentSlot];

        if (dirty != entry.dirty)
        {
            entry.dirty = dirty;
            updatePresetDisplay();
        }
    }
}

// Looks up the parameters once. Any of them may be null, which isParameterOn treats as off.
void VornaAudioProcessorEditor::cacheEditorParameters()
{
    auto& state = audioProcessor.getParameterState();

    bypassParameter = state.getParameter (ParamIds::bypassOn);
    filterPlacementParameter = state.getParameter (ParamIds::filterButton);
    phaseFlipParameter = state.getParameter (ParamIds::wetPolarity);
    channelModeParameter = state.getParameter (ParamIds::channelMode);
    limiterParameter = state.getParameter (ParamIds::limiterButton);
    limiterChoice = dynamic_cast<juce::AudioParameterChoice*> (limiterParameter);

    // Entry i takes the parameter named by the bank's i-th slot id.
    for (size_t i = 0; i < slotParameters.size(); ++i)
        slotParameters[i] = state.getParameter (audioProcessor.getSlotBank().getSlotParameterIds()[i]);

    // The opposite of what is true, so that the first refresh sets up every view.
    seenBypassOn = ! isParameterOn (bypassParameter);
    seenFiltersPost = ! isParameterOn (filterPlacementParameter);
    seenPhaseFlip = ! isParameterOn (phaseFlipParameter);
    seenDualMono = ! isParameterOn (channelModeParameter);
    // -1 lies outside 0..2, so the first refresh always sets the limiter text.
    seenLimiterMode = -1;
}

int VornaAudioProcessorEditor::mainBusChannels (const juce::AudioProcessor::BusesLayout& layout, bool input)
{
    const auto& buses = input ? layout.inputBuses : layout.outputBuses;
    // The channel count of the first bus, or 0 when that direction has no buses.
    return buses.isEmpty() ? 0 : buses.getReference (0).size();
}

bool VornaAudioProcessorEditor::isParameterOn (const juce::RangedAudioParameter* parameter)
{
    // A normalized value above 0.5 counts as on; 0.5 itself and a null parameter count as off.
    return parameter != nullptr && parameter->getValue() > 0.5f;
}

namespace
{
// Copies the baseline state but not the tag; callers handle the tag themselves.
void copySlotFromProcessor (const nolSig::state::SlotBank::Snapshot& from,
                            VornaAudioProcessorEditor::SlotMirrorEntry& to)
{
    to.baseline = from.baseline;
    to.dirty = from.dirty;
    to.hasBaseline = from.hasBaseline;
}
} // namespace

// Only the first sync does work: once the entry has a baseline it just redraws. Otherwise a blank
// tag becomes the default, the bank captures a baseline if it has none, and that baseline is
// copied in.
void VornaAudioProcessorEditor::syncSlotFromProcessor (int slot)
{
    if (slot != 0 && slot != 1)
        return;

    auto& entry = slotMirror[(size_t) slot];

    if (entry.hasBaseline)
    {
        updatePresetDisplay();
        return;
    }

    if (entry.presetTag.trim().isEmpty())
        entry.presetTag = "Factory/Default";

    auto& bank = audioProcessor.getSlotBank();

    if (! bank.getSnapshot (slot).hasBaseline)
        bank.captureSlotBaseline (slot);

    copySlotFromProcessor (bank.getSnapshot (slot), entry);
    updatePresetDisplay();
}

// Unlike syncSlotFromProcessor, this always captures a fresh baseline from the current values.
void VornaAudioProcessorEditor::rebaselineSlot (int slot)
{
    if (slot != 0 && slot != 1)
        return;

    auto& entry = slotMirror[(size_t) slot];
    entry.hasBaseline = false;
    audioProcessor.getSlotBank().captureSlotBaseline (slot);
    copySlotFromProcessor (audioProcessor.getSlotBank().getSnapshot (slot), entry);
    updatePresetDisplay();
}

void VornaAudioProcessorEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (isClosing)
        return;

    if (source == &audioProcessor && juce::MessageManager::getInstanceWithoutCreating() != nullptr)
    {
        // Several broadcasts before the update runs collapse into one handleAsyncUpdate.
        slotNamesChanged.store (true);
        triggerAsyncUpdate();
    }
}

void VornaAudioProcessorEditor::handleAsyncUpdate()
{
    // While hidden the change stays pending; showing the editor runs it (visibilityChanged).
    if (isClosing || ! isShowing())
        return;

    // exchange clears the flag, so each signal is handled once.
    if (! slotNamesChanged.exchange (false))
        return;

    // A restored project or another editor may have switched the active slot.
    const int previousSlot = currentSlot;
    currentSlot = audioProcessor.getSlotBank().isStateA() ? 0 : 1;

    // A switch of slot drops triedPreset.
    if (currentSlot != previousSlot)
        triedPreset = {};
    slotAButton.setActive (currentSlot == 0);
    slotBButton.setActive (currentSlot == 1);

    for (int i = 0; i < 2; ++i)
    {
        const auto snapshot = audioProcessor.getSlotBank().getSnapshot (i);
        auto& entry = slotMirror[(size_t) i];

        // A blank tag in the bank keeps the mirror's own tag.
        if (snapshot.presetTag.isNotEmpty())
            entry.presetTag = snapshot.presetTag;

        // Without a bank baseline only the dirty flag is copied, and the mirror's baseline is left
        // as it is.
        if (snapshot.hasBaseline)
            copySlotFromProcessor (snapshot, entry);
        else
            entry.dirty = snapshot.dirty;
    }

    updatePresetDisplay();
    repaint();
}
