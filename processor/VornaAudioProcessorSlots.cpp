// The A/B slots: switching, copying, resetting, pasting, tags and baselines.

#include "processor/VornaAudioProcessor.h"

#include "processor/params/ParameterIds.h"
#include "processor/state/ParameterTree.h"
#include "processor/state/SlotStateBlock.h"

namespace
{
// Trims the tag and turns an empty or all-whitespace one into nolSig::state::defaultPresetTag, so
// "  Warm " is stored as "Warm".
juce::String normalisePresetTag (const juce::String& tag)
{
    const auto trimmed = tag.trim();
    return trimmed.isEmpty() ? juce::String (nolSig::state::defaultPresetTag) : trimmed;
}
} // namespace

//==============================================================================
void VornaAudioProcessor::switchToSlotA()
{
    switchToSlot (0);
}

void VornaAudioProcessor::switchToSlotB()
{
    switchToSlot (1);
}

// The target is not clamped here, and 1 - target names the other slot, so only 0 and 1 are valid.
// The order matters: the outgoing slot's block is refreshed from the live parameters first, then
// the target's block is loaded. Only after a successful load does isStateA flip.
void VornaAudioProcessor::switchToSlot (int target)
{
    const SlotLock lock (slotOperationMutex);

    if (activeSlot() == target)
        return;

    {
        const nolSig::rt::SpinLock::ScopedLock blockLock (slotStateLock);
        // The slot being left gets the live parameters before they are overwritten, so edits made
        // there survive the switch.
        captureLiveState (slots[(size_t) (1 - target)].stateBlock);
    }

    juce::MemoryBlock incoming;

    {
        const nolSig::rt::SpinLock::ScopedLock blockLock (slotStateLock);
        // The block is copied under the spin lock, so that lock is not held while the block is
        // decoded and applied.
        incoming = slots[(size_t) target].stateBlock;
    }

    {
        const ScopedStateSwap swap (*this);

        // If the block fails to decode, the switch stops here. The active slot is unchanged,
        // although the outgoing slot's block has already been refreshed.
        if (! replaceLiveState (incoming))
            return;
    }

    isStateA.store (target == 0);

    // On the first visit to a slot, its baseline is taken from the state just loaded, so it starts
    // clean.
    if (! slots[(size_t) target].hasBaseline.load())
        captureSlotBaseline (target);

    recomputeSlotDirty (target);
    dirtyTrackingDeadline.clear();
    requestUiRefresh();
}

bool VornaAudioProcessor::copySlot (int fromSlot, int toSlot)
{
    const SlotLock lock (slotOperationMutex);
    fromSlot = clampSlot (fromSlot);
    toSlot = clampSlot (toSlot);

    if (fromSlot == toSlot)
        return true;

    juce::MemoryBlock block;

    // For the active source slot, getSlotState returns the live parameters rather than the stored
    // block.
    if (! getSlotState (fromSlot, block))
        return false;

    // The source's baseline, tag and flags are read before setSlotState runs. When toSlot is the
    // active slot, setSlotState also loads the block into the live parameters.
    const auto& source = slots[(size_t) fromSlot];
    std::vector<float> values;

    for (const auto& value : source.baseline)
        values.push_back (value.load());

    juce::String tagA, tagB;
    getSlotPresetTags (tagA, tagB);
    const auto tag = (fromSlot == 0 ? tagA : tagB).trim();
    const bool dirty = source.dirty.load();
    const bool hasBaseline = source.hasBaseline.load();

    if (! setSlotState (toSlot, block))
        return false;

    setSlotMeta (toSlot, tag.isEmpty() ? juce::String (nolSig::state::defaultPresetTag) : tag, dirty, hasBaseline, values);
    return true;
}

// Builds the defaults from a copy of the current tree with every parameter set to its default, so
// the block has the same shape as a captured one. Afterwards the slot has the default tag, a
// baseline of default values, and is marked clean.
bool VornaAudioProcessor::resetSlotToDefaults (int slot)
{
    const SlotLock lock (slotOperationMutex);
    slot = clampSlot (slot);

    auto tree = parameterState.copyState();
    nolSig::tree::setAllParamsToDefaults (tree, parameterState);
    nolSig::tree::stripSlotProperties (tree);
    juce::MemoryBlock block;

    if (! nolSig::state::encodeStateTree (tree, block))
        return false;

    std::array<float, numSlotParameters> defaults {};

    // A slot parameter that is null gets a baseline entry of 0.
    for (size_t i = 0; i < defaults.size(); ++i)
        defaults[i] = slotParameters[i] != nullptr ? clampUnit (slotParameters[i]->getDefaultValue()) : 0.0f;

    if (! setSlotState (slot, block))
        return false;

    setSlotPresetTag (slot, nolSig::state::defaultPresetTag);

    auto& target = slots[(size_t) slot];

    for (size_t i = 0; i < defaults.size(); ++i)
        target.baseline[i].store (defaults[i]);

    target.hasBaseline.store (true);
    target.dirty.store (false);
    requestUiRefresh();
    return true;
}

// The block is decoded and re-encoded after the slot properties are stripped, so stored blocks
// never carry them. A block that does not decode leaves the slot untouched and returns false. For
// the active slot the stored block is also applied live, and the result is that of
// replaceLiveState, even though the block has already been stored.
bool VornaAudioProcessor::setSlotState (int slot, const juce::MemoryBlock& block)
{
    const SlotLock lock (slotOperationMutex);
    slot = clampSlot (slot);

    auto tree = nolSig::state::decodeStateTree (block, parameterState.state.getType());

    if (! tree.isValid())
        return false;

    nolSig::tree::stripSlotProperties (tree);
    juce::MemoryBlock stored;

    if (! nolSig::state::encodeStateTree (tree, stored))
        return false;

    {
        const nolSig::rt::SpinLock::ScopedLock blockLock (slotStateLock);
        slots[(size_t) slot].stateBlock = stored;
    }

    if (slot == activeSlot())
    {
        const ScopedStateSwap swap (*this);
        return replaceLiveState (stored);
    }

    requestUiRefresh();
    return true;
}

// If values is shorter than the baseline, the missing entries become 0: three values for a
// five-entry baseline leave the last two at 0. A slot without a baseline is never marked dirty.
void VornaAudioProcessor::setSlotMeta (int slot, const juce::String& tag, bool dirty, bool hasBaseline, const std::vector<float>& values)
{
    const SlotLock lock (slotOperationMutex);
    slot = clampSlot (slot);
    setSlotPresetTag (slot, tag);

    auto& target = slots[(size_t) slot];

    for (size_t i = 0; i < target.baseline.size(); ++i)
        target.baseline[i].store (i < values.size() ? clampUnit (values[i]) : 0.0f);

    target.hasBaseline.store (hasBaseline);
    target.dirty.store (hasBaseline && dirty);
    requestUiRefresh();
}

// For the active slot the live parameters are captured, because its stored block can lag behind
// edits. The result tells whether the block decodes to a valid tree.
bool VornaAudioProcessor::getSlotState (int slot, juce::MemoryBlock& out)
{
    const SlotLock lock (slotOperationMutex);
    slot = clampSlot (slot);

    if (slot == activeSlot())
    {
        captureLiveState (out);
    }
    else
    {
        const nolSig::rt::SpinLock::ScopedLock blockLock (slotStateLock);
        out = slots[(size_t) slot].stateBlock;
    }

    return isValidStateBlock (out);
}

bool VornaAudioProcessor::getSlotTree (int slot, juce::ValueTree& out)
{
    const SlotLock lock (slotOperationMutex);
    // The output is cleared first, so every failure leaves an invalid tree.
    out = {};
    juce::MemoryBlock block;

    if (! getSlotState (slot, block))
        return false;

    auto tree = nolSig::state::decodeStateTree (block, parameterState.state.getType());

    if (! tree.isValid())
        return false;

    nolSig::tree::stripSlotProperties (tree);
    out = tree;
    return true;
}

// A block counts as valid when it decodes to a valid tree of the parameter state's type.
bool VornaAudioProcessor::isValidStateBlock (const juce::MemoryBlock& block) const
{
    return nolSig::state::decodeStateTree (block, parameterState.state.getType()).isValid();
}

//==============================================================================
void VornaAudioProcessor::setSlotPresetTag (int slot, const juce::String& tag)
{
    // The tag is normalised before the spin lock is taken, so the lock covers only the assignment.
    const auto normalised = normalisePresetTag (tag);
    const nolSig::rt::SpinLock::ScopedLock tagLock (slotTagLock);
    slots[(size_t) clampSlot (slot)].presetTag = normalised;
}

// Both tags are written under one lock, so getSlotPresetTags never sees one new tag and one old.
void VornaAudioProcessor::setSlotPresetTags (const juce::String& tagA, const juce::String& tagB)
{
    const auto normalisedA = normalisePresetTag (tagA);
    const auto normalisedB = normalisePresetTag (tagB);
    const nolSig::rt::SpinLock::ScopedLock tagLock (slotTagLock);
    slots[0].presetTag = normalisedA;
    slots[1].presetTag = normalisedB;
}

void VornaAudioProcessor::getSlotPresetTags (juce::String& tagA, juce::String& tagB)
{
    const nolSig::rt::SpinLock::ScopedLock tagLock (slotTagLock);
    tagA = slots[0].presetTag;
    tagB = slots[1].presetTag;
}

//==============================================================================
void VornaAudioProcessor::seedSlotBlocksIfNeeded()
{
    // The atomic check skips the mutex once seeding has run.
    if (slotBlocksSeeded.load())
        return;

    const SlotLock lock (slotOperationMutex);
    bool anyEmpty = false;

    {
        const nolSig::rt::SpinLock::ScopedLock blockLock (slotStateLock);

        for (const auto& slot : slots)
            anyEmpty = anyEmpty || slot.stateBlock.isEmpty();
    }

    // Every empty slot receives the same single capture of the live state. The flag below is set
    // even when no slot was empty.
    if (anyEmpty)
    {
        juce::MemoryBlock live;
        captureLiveState (live);

        const nolSig::rt::SpinLock::ScopedLock blockLock (slotStateLock);

        for (auto& slot : slots)
            if (slot.stateBlock.isEmpty())
                slot.stateBlock = live;
    }

    slotBlocksSeeded.store (true);
}
