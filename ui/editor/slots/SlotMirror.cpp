// The editor's mirror of the processor's slot tags, flags and baselines, and the preset display.

#include "SlotMirror.h"

#include "ui/editor/clipboard/SlotTreeValues.h"
#include "ui/editor/clipboard/StateClipboard.h"
#include "ui/editor/presets/PresetTags.h"

namespace
{
// Copies only the baseline, the changed flag and hasBaseline; the callers handle the preset tag
// separately.
void copySlotFromProcessor (const nolSig::state::SlotBank::Snapshot& from, SlotMirror::Entry& to)
{
    to.baseline = from.baseline;
    to.dirty = from.dirty;
    to.hasBaseline = from.hasBaseline;
}
} // namespace

SlotMirror::SlotMirror (VornaAudioProcessor& p, juce::Component& e, BarButton& display, BarButton& a, BarButton& b)
    : audioProcessor (p)
    , editor (e)
    , presetDisplay (display)
    , slotAButton (a)
    , slotBButton (b)
{
}

void SlotMirror::cacheParameters()
{
    auto& state = audioProcessor.getParameterState();

    // Fills the array in the slot bank's id order, so baseline[i] and slotParameters[i] refer to
    // the same parameter; an id with no parameter leaves a null entry.
    for (size_t i = 0; i < slotParameters.size(); ++i)
        slotParameters[i] = state.getParameter (audioProcessor.getSlotBank().getSlotParameterIds()[i]);
}

void SlotMirror::takeActiveSlotAtStart()
{
    const bool stateA = audioProcessor.getSlotBank().isStateA();
    slotAButton.setActive (stateA);
    slotBButton.setActive (! stateA);
    currentSlot = stateA ? 0 : 1;
}

void SlotMirror::setUp()
{
    // Every entry is reset before mirroring, so a slot that mirrorSlotBaseline fails on keeps no
    // baseline from an earlier state.
    for (auto& entry : slotMirror)
    {
        entry.dirty = false;
        entry.hasBaseline = false;
        entry.baseline.fill (0.0f);
    }

    mirrorSlotBaseline (0);
    mirrorSlotBaseline (1);

    // Only the current slot falls back to the processor when its tree could not be read; the other
    // stays without a baseline until it is shown.
    if (! slotMirror[(size_t) currentSlot].hasBaseline)
    {
        refreshSlotPresetTag (currentSlot);
        syncSlotFromProcessor (currentSlot);
    }

    updatePresetDisplay();
}

void SlotMirror::syncSlotFromProcessor (int slot)
{
    if (slot != 0 && slot != 1)
        return;

    auto& entry = slotMirror[(size_t) slot];

    // A slot that already has a baseline only needs its display refreshed; its mirror is not
    // overwritten.
    if (entry.hasBaseline)
    {
        updatePresetDisplay();
        return;
    }

    if (entry.presetTag.trim().isEmpty())
        entry.presetTag = "Factory/Default";

    auto& bank = audioProcessor.getSlotBank();

    // The processor captures a baseline first if it has none, so the copy below can bring one
    // back.
    if (! bank.getSnapshot (slot).hasBaseline)
        bank.captureSlotBaseline (slot);

    copySlotFromProcessor (bank.getSnapshot (slot), entry);
    updatePresetDisplay();
}

void SlotMirror::rebaselineSlot (int slot)
{
    if (slot != 0 && slot != 1)
        return;

    auto& entry = slotMirror[(size_t) slot];
    // Unlike syncSlotFromProcessor, this recaptures even when a baseline exists, so the current
    // values become the new reference.
    entry.hasBaseline = false;
    audioProcessor.getSlotBank().captureSlotBaseline (slot);
    copySlotFromProcessor (audioProcessor.getSlotBank().getSnapshot (slot), entry);
    updatePresetDisplay();
}

bool SlotMirror::mirrorSlotBaseline (int slot)
{
    if (slot != 0 && slot != 1)
        return false;

    juce::ValueTree tree;

    auto& bank = audioProcessor.getSlotBank();

    if (! bank.getSlotTree (slot, tree))
        return false;

    juce::String tagA, tagB;
    bank.getSlotPresetTags (tagA, tagB);

    auto& entry = slotMirror[(size_t) slot];
    const auto source = bank.getSnapshot (slot);
    entry.presetTag = presetTagOrDefault (slot == 0 ? tagA : tagB);

    if (source.hasBaseline)
    {
        entry.baseline = source.baseline;
    }
    else
    {
        // With no processor baseline, one is built from the stored tree: each parameter's stored
        // value is mapped to 0..1 through its range and passed through toBaselineValue; the live
        // value is used when the tree lacks it, and 0 when the parameter is not cached.
        for (size_t i = 0; i < entry.baseline.size(); ++i)
        {
            auto* p = slotParameters[i];
            float value = 0.0f;

            if (p == nullptr)
                value = 0.0f;
            else if (float stored = 0.0f; findParamValueInTree (tree, p->getParameterID(), stored))
                value = toBaselineValue (p->getNormalisableRange().convertTo0to1 (stored));
            else
                value = p->getValue();

            entry.baseline[i] = value;
        }
    }

    // Marked as having a baseline even when it was rebuilt from the tree, while the changed flag
    // still follows the processor.
    entry.hasBaseline = true;
    entry.dirty = source.dirty;
    return true;
}

void SlotMirror::refreshSlotPresetTag (int slot)
{
    if (slot != 0 && slot != 1)
        return;

    juce::String tagA, tagB;
    audioProcessor.getSlotBank().getSlotPresetTags (tagA, tagB);
    const auto t = (slot == 0 ? tagA : tagB).trim();

    if (t.isNotEmpty())
    {
        slotMirror[(size_t) slot].presetTag = t;
        return;
    }

    // With no slot tag, the state's presetName is used; when both are empty, the existing tag
    // stays.
    const auto p = audioProcessor.getParameterState().state.getProperty ("presetName").toString().trim();

    if (p.isNotEmpty())
        slotMirror[(size_t) slot].presetTag = p;
}

void SlotMirror::refreshSlotView (int slot)
{
    if (slot != 0 && slot != 1)
        return;

    // The slot's sound and tag came from elsewhere (copy, paste, reset): the arrows start from its tag again.
    if (slot == triedPreset.slot)
        triedPreset = {};

    // When the tree cannot be read, the processor's snapshot is taken as it stands, with its
    // baseline copied only if it has one.
    if (! mirrorSlotBaseline (slot))
    {
        refreshSlotPresetTag (slot);
        auto& entry = slotMirror[(size_t) slot];
        const auto source = audioProcessor.getSlotBank().getSnapshot (slot);
        entry.dirty = source.dirty;
        entry.hasBaseline = source.hasBaseline;

        if (entry.hasBaseline)
            entry.baseline = source.baseline;
    }

    updatePresetDisplay();
    editor.repaint();
}

void SlotMirror::setPresetTag (int slot, const juce::String& tag)
{
    if (slot != 0 && slot != 1)
        return;

    slotMirror[(size_t) slot].presetTag = tag;
    audioProcessor.getSlotBank().setSlotPresetTag (slot, tag);
}

void SlotMirror::showActiveSlot()
{
    // The processor may refuse a switch; the buttons show the slot that is active.
    currentSlot = audioProcessor.getSlotBank().getActiveSlot();
    // Any tried preset is dropped on every switch, even when the processor refused it and the slot
    // stayed the same.
    triedPreset = {};
    slotAButton.setActive (currentSlot == 0);
    slotBButton.setActive (currentSlot == 1);

    refreshSlotPresetTag (currentSlot);
    syncSlotFromProcessor (currentSlot);
    updatePresetDisplay();
}

void SlotMirror::followProcessor()
{
    // A restored project or another editor may have switched the active slot.
    const int previousSlot = currentSlot;
    currentSlot = audioProcessor.getSlotBank().isStateA() ? 0 : 1;

    // The tried preset is forgotten only when the slot really changed, so a change message on the
    // same slot keeps the arrows' place.
    if (currentSlot != previousSlot)
        triedPreset = {};
    slotAButton.setActive (currentSlot == 0);
    slotBButton.setActive (currentSlot == 1);

    for (int i = 0; i < 2; ++i)
    {
        const auto snapshot = audioProcessor.getSlotBank().getSnapshot (i);
        auto& entry = slotMirror[(size_t) i];

        // An empty processor tag keeps the mirror's tag; a snapshot without a baseline updates
        // only the changed flag.
        if (snapshot.presetTag.isNotEmpty())
            entry.presetTag = snapshot.presetTag;

        if (snapshot.hasBaseline)
            copySlotFromProcessor (snapshot, entry);
        else
            entry.dirty = snapshot.dirty;
    }

    updatePresetDisplay();
}

void SlotMirror::followDirtyFlag()
{
    if (currentSlot == 0 || currentSlot == 1)
    {
        const bool dirty = audioProcessor.getSlotBank().isSlotDirty (currentSlot);
        auto& entry = slotMirror[(size_t) currentSlot];

        // The display is redrawn only on a change, since this runs on every refresh tick.
        if (dirty != entry.dirty)
        {
            entry.dirty = dirty;
            updatePresetDisplay();
        }
    }
}

void SlotMirror::updatePresetDisplay()
{
    const auto& entry = slotMirror[(size_t) juce::jlimit (0, 1, currentSlot)];
    auto t = entry.presetTag.trim();

    if (t.isEmpty())
        t = nolPresetTags::defaultTag;

    juce::String folder, name;
    // A tag that splits shows only the name part that splitPresetTag gives; a tag that does not
    // split is shown whole.
    auto d = nolPresetTags::splitPresetTag (t, folder, name) ? name : t;

    // An empty name falls back to "Default", a changed slot adds " *", and a space pads each side,
    // giving for example " Default * ".
    if (d.isEmpty())
        d = "Default";

    if (entry.dirty)
        d << " *";

    presetDisplay.setButtonText (" " + d + " ");
}
