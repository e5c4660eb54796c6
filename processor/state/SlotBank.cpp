// The A/B slots over the live parameter state: switching, copying, resetting, pasting, tags, baselines, dirty
// tracking, and the guarded replacement of the live state.

#include "processor/state/SlotBank.h"

#include "processor/params/ParameterIds.h"
#include "processor/params/ParameterTable.h"
#include "processor/state/OutsideSlotState.h"
#include "processor/state/ParameterTree.h"
#include "processor/state/SlotStateBlock.h"

#include <cmath>

namespace nolSig::state
{
namespace
{
// Blank tags become the default tag, so a slot never shows an empty one: "  Bass  " becomes
// "Bass", and "   " becomes the default.
juce::String normalisePresetTag (const juce::String& tag)
{
    const auto trimmed = tag.trim();
    return trimmed.isEmpty() ? juce::String (defaultPresetTag) : trimmed;
}
// Changes arriving while a baseline is captured are ignored for at most this long.
constexpr juce::uint32 baselineCaptureGuardMs = 200;

// Parameters shown without decimals; quantiseForDisplay rounds these to integers rather than to
// hundredths.
bool isShownAsWholeNumber (const juce::String& id)
{
    return id == ParamIds::globalMix || id == ParamIds::limiterButton || id == ParamIds::filterButton || id == ParamIds::wetPolarity || id == ParamIds::channelMode || id == ParamIds::vornaMode;
}
} // namespace

//==============================================================================
SlotBank::SlotBank (juce::AudioProcessorValueTreeState& state, std::function<void()> changeCallback)
    : parameterState (state)
    , onChange (std::move (changeCallback))
{
    // Ids and pointers share the slot order, so index i names the same parameter in the baseline
    // arrays and in diffMask bit i. An id the state does not know leaves a null pointer, which
    // later loops skip or store as 0.
    for (size_t i = 0; i < slotParameterIds.size(); ++i)
    {
        slotParameterIds[i] = params::slotParameterOrder[i];
        slotParameters[i] = parameterState.getParameter (slotParameterIds[i]);
    }
}

SlotBank::~SlotBank() = default;

void SlotBank::changed() noexcept
{
    if (onChange)
        onChange();
}

//==============================================================================
void SlotBank::switchToSlotA()
{
    switchToSlot (0);
}

void SlotBank::switchToSlotB()
{
    switchToSlot (1);
}

void SlotBank::switchToSlot (int target)
{
    // The mutex is recursive because helpers called here, such as captureSlotBaseline and
    // recomputeSlotDirty, take it again.
    const SlotLock lock (slotOperationMutex);

    if (getActiveSlot() == target)
        return;

    {
        const rt::SpinLock::ScopedLock blockLock (slotStateLock);
        // Since target is not active, 1 - target is the outgoing slot; its block is refreshed from
        // the live state so edits made since the last switch are kept.
        captureLiveState (slots[(size_t) (1 - target)].stateBlock);
    }

    // Copied out under the spin lock so the decode and replacement below run without holding it.
    juce::MemoryBlock incoming;

    {
        const rt::SpinLock::ScopedLock blockLock (slotStateLock);
        incoming = slots[(size_t) target].stateBlock;
    }

    {
        const ScopedStateSwap swap (*this);

        // On failure the active slot does not change, although the outgoing slot's block has
        // already been refreshed.
        if (! replaceLiveState (incoming))
            return;
    }

    // Set only after the replacement succeeds, so the active flag never names a slot whose state
    // is not live.
    stateA.store (target == 0);

    // A slot entered for the first time takes the newly applied values as its baseline, so it
    // starts clean.
    if (! slots[(size_t) target].hasBaseline.load())
        captureSlotBaseline (target);

    recomputeSlotDirty (target);
    // Ends any hold on dirty tracking so the next user edit is counted at once.
    dirtyTrackingDeadline.clear();
    changed();
}

bool SlotBank::copySlot (int fromSlot, int toSlot)
{
    const SlotLock lock (slotOperationMutex);
    // With clamping, copySlot(-1, 5) copies A into B, and copySlot(0, 0) reports success without
    // doing anything.
    fromSlot = clampSlot (fromSlot);
    toSlot = clampSlot (toSlot);

    if (fromSlot == toSlot)
        return true;

    juce::MemoryBlock block;

    // For an active source this reads the live state, so unsaved edits travel with the copy.
    if (! getSlotState (fromSlot, block))
        return false;

    // Baseline, tag and flags are read before setSlotState, which replaces the live state when the
    // target is active.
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

    // The target takes the source's tag, dirty flag and baseline, so it shows the same dirty
    // status as the source.
    setSlotMeta (toSlot, tag.isEmpty() ? juce::String (defaultPresetTag) : tag, dirty, hasBaseline, values);
    return true;
}

bool SlotBank::resetSlotToDefaults (int slot)
{
    const SlotLock lock (slotOperationMutex);
    slot = clampSlot (slot);

    // Starting from a copy of the live state keeps the tree's type and other contents; only
    // parameter values are reset.
    auto tree = parameterState.copyState();
    tree::setAllParamsToDefaults (tree, parameterState);
    tree::stripSlotProperties (tree);
    juce::MemoryBlock block;

    if (! encodeStateTree (tree, block))
        return false;

    std::array<float, numSlotParameters> defaults {};

    // Defaults are stored normalised to 0..1, the same form as values read with getValue.
    for (size_t i = 0; i < defaults.size(); ++i)
        defaults[i] = slotParameters[i] != nullptr ? clampUnit (slotParameters[i]->getDefaultValue()) : 0.0f;

    // When the slot is active, this also puts the defaults into the live state.
    if (! setSlotState (slot, block))
        return false;

    setSlotPresetTag (slot, defaultPresetTag);

    auto& target = slots[(size_t) slot];

    for (size_t i = 0; i < defaults.size(); ++i)
        target.baseline[i].store (defaults[i]);

    target.hasBaseline.store (true);
    target.dirty.store (false);
    changed();
    return true;
}

bool SlotBank::setSlotState (int slot, const juce::MemoryBlock& block)
{
    const SlotLock lock (slotOperationMutex);
    slot = clampSlot (slot);

    // Checked here too, because a block may come from the clipboard or a host state rather than
    // from this class.
    auto tree = decodeCheckedBlock (block);

    if (! tree.isValid())
        return false;

    tree::stripSlotProperties (tree);
    juce::MemoryBlock stored;

    // Re-encoding after stripping means the stored block never carries slot properties, whatever
    // the input held.
    if (! encodeStateTree (tree, stored))
        return false;

    {
        const rt::SpinLock::ScopedLock blockLock (slotStateLock);
        slots[(size_t) slot].stateBlock = stored;
    }

    // The active slot's block must match the live state, so the live state is replaced as well;
    // the swap guard reports the change when it ends.
    if (slot == getActiveSlot())
    {
        const ScopedStateSwap swap (*this);
        return replaceLiveState (stored);
    }

    changed();
    return true;
}

void SlotBank::setSlotMeta (int slot, const juce::String& tag, bool dirty, bool hasBaseline, const std::vector<float>& values)
{
    const SlotLock lock (slotOperationMutex);
    slot = clampSlot (slot);
    setSlotPresetTag (slot, tag);

    auto& target = slots[(size_t) slot];

    // Missing values become 0 and out-of-range ones are clamped: values {1.3, -0.2} give a
    // baseline of 1, 0 and then thirteen zeros.
    for (size_t i = 0; i < target.baseline.size(); ++i)
        target.baseline[i].store (i < values.size() ? clampUnit (values[i]) : 0.0f);

    target.hasBaseline.store (hasBaseline);
    // A slot without a baseline has nothing to differ from, so it is never marked dirty.
    target.dirty.store (hasBaseline && dirty);
    changed();
}

bool SlotBank::getSlotState (int slot, juce::MemoryBlock& out)
{
    const SlotLock lock (slotOperationMutex);
    slot = clampSlot (slot);

    // The active slot's stored block is refreshed only on switch and save, so the live state is
    // read instead.
    if (slot == getActiveSlot())
    {
        captureLiveState (out);
    }
    else
    {
        const rt::SpinLock::ScopedLock blockLock (slotStateLock);
        out = slots[(size_t) slot].stateBlock;
    }

    // A block that fails the check is still written to out, but false is returned.
    return isValidStateBlock (out);
}

bool SlotBank::getSlotTree (int slot, juce::ValueTree& out)
{
    const SlotLock lock (slotOperationMutex);
    // Cleared first so every failing path leaves out invalid.
    out = {};
    juce::MemoryBlock block;

    if (! getSlotState (slot, block))
        return false;

    auto tree = decodeCheckedBlock (block);

    if (! tree.isValid())
        return false;

    tree::stripSlotProperties (tree);
    out = tree;
    return true;
}

bool SlotBank::isValidStateBlock (const juce::MemoryBlock& block) const
{
    return decodeCheckedBlock (block).isValid();
}

//==============================================================================
void SlotBank::setSlotPresetTag (int slot, const juce::String& tag)
{
    // Normalised before the lock so the spin lock is held only for the assignment.
    const auto normalised = normalisePresetTag (tag);
    const rt::SpinLock::ScopedLock tagLock (slotTagLock);
    slots[(size_t) clampSlot (slot)].presetTag = normalised;
}

void SlotBank::setSlotPresetTags (const juce::String& tagA, const juce::String& tagB)
{
    const auto normalisedA = normalisePresetTag (tagA);
    const auto normalisedB = normalisePresetTag (tagB);
    const rt::SpinLock::ScopedLock tagLock (slotTagLock);
    slots[0].presetTag = normalisedA;
    slots[1].presetTag = normalisedB;
}

void SlotBank::getSlotPresetTags (juce::String& tagA, juce::String& tagB)
{
    const rt::SpinLock::ScopedLock tagLock (slotTagLock);
    tagA = slots[0].presetTag;
    tagB = slots[1].presetTag;
}

//==============================================================================
void SlotBank::seedSlotBlocksIfNeeded()
{
    // Once seeded, calls return without taking the mutex.
    if (slotBlocksSeeded.load())
        return;

    const SlotLock lock (slotOperationMutex);
    bool anyEmpty = false;

    {
        const rt::SpinLock::ScopedLock blockLock (slotStateLock);

        for (const auto& slot : slots)
            anyEmpty = anyEmpty || slot.stateBlock.isEmpty();
    }

    if (anyEmpty)
    {
        juce::MemoryBlock live;
        // Captured outside the spin lock because encoding allocates; the lock is then held only
        // while the block is copied into empty slots.
        captureLiveState (live);

        const rt::SpinLock::ScopedLock blockLock (slotStateLock);

        for (auto& slot : slots)
            if (slot.stateBlock.isEmpty())
                slot.stateBlock = live;
    }

    // Set even when no slot was empty, so later calls return at once.
    slotBlocksSeeded.store (true);
}

//==============================================================================
juce::uint32 SlotBank::systemMilliseconds()
{
    return juce::Time::getMillisecondCounter();
}

void SlotBank::setMillisecondClock (MillisecondClock clock) noexcept
{
    // A null clock restores the system counter; the pointer is atomic because trackParameterEdit
    // reads it from the audio thread.
    millisecondClock.store (clock != nullptr ? clock : &systemMilliseconds);
}

double SlotBank::quantiseForDisplay (const juce::String& parameterID, double value)
{
    constexpr double off = -1.0;

    // Cutoffs that round below 10 Hz all compare as the same off value: 9.4 rounds to 9 and gives
    // -1, while 9.6 rounds to 10 and stays 10.
    if (parameterID == ParamIds::hpfHz)
        return std::round (value) < 10.0 ? off : std::nearbyint (value);

    // Likewise at the top: 20000.4 gives 20000, while 20000.6 rounds to 20001 and gives -1.
    if (parameterID == ParamIds::lpfHz)
        return std::round (value) > 20000.0 ? off : std::nearbyint (value);

    if (isShownAsWholeNumber (parameterID))
        return std::nearbyint (value);

    // Other values are compared at two decimals: 0.4567 becomes nearbyint(45.67) / 100 = 0.46, so
    // 0.4567 and 0.4649 count as equal.
    return std::nearbyint (value * 100.0) / 100.0;
}

bool SlotBank::sameDisplayedValue (const juce::String& parameterID, float a, float b) const
{
    // Normalised values are compared after conversion to the parameter's own range, so an edit
    // counts only when the shown number changes.
    if (auto* parameter = parameterState.getParameter (parameterID))
        return quantiseForDisplay (parameterID, parameter->convertFrom0to1 (a)) == quantiseForDisplay (parameterID, parameter->convertFrom0to1 (b));

    // Ids without a parameter fall back to a near-exact comparison of the normalised values.
    return std::abs (a - b) <= 0.000001f;
}

void SlotBank::captureSlotBaseline (int slot)
{
    const SlotLock lock (slotOperationMutex);
    auto& target = slots[(size_t) clampSlot (slot)];

    // Holds off trackParameterEdit while the baseline is written, so edit notifications during the
    // capture are not compared with a partly written baseline.
    dirtyTrackingDeadline.extendTo (millisecondClock.load()() + baselineCaptureGuardMs);

    for (size_t i = 0; i < target.baseline.size(); ++i)
        target.baseline[i].store (slotParameters[i] != nullptr ? clampUnit (slotParameters[i]->getValue()) : 0.0f);

    target.hasBaseline.store (true);
    // A fresh baseline equals the live values, so no parameter differs and the slot is clean.
    target.diffMask.store (0);
    target.dirty.store (false);

    // The hold ends as soon as the capture is done instead of lasting the full guard time.
    dirtyTrackingDeadline.clear();
    changed();
}

void SlotBank::recomputeSlotDirty (int slot)
{
    const SlotLock lock (slotOperationMutex);
    auto& target = slots[(size_t) clampSlot (slot)];

    // Without a baseline, dirty and diffMask are left as they are.
    if (! target.hasBaseline.load())
        return;

    std::uint32_t mask = 0;

    // Rebuilds the whole mask from the live values: if only parameters 0 and 3 differ from the
    // baseline, mask is 0b1001 = 9.
    for (size_t i = 0; i < slotParameters.size(); ++i)
        if (auto* parameter = slotParameters[i])
            if (! sameDisplayedValue (slotParameterIds[i], clampUnit (parameter->getValue()), target.baseline[i].load()))
                mask |= 1u << i;

    target.diffMask.store (mask);

    // The callback runs only when the dirty flag flips, not on every recompute.
    if (target.dirty.exchange (mask != 0) != (mask != 0))
        changed();
}

// Any thread, the audio thread included: atomics only, no lock, no allocation.
void SlotBank::trackParameterEdit (const juce::String& parameterID) noexcept
{
    // Edits made by a slot, preset or host-state swap are not user edits and must not mark the
    // slot dirty.
    if (suppressParameterTracking.load() || stateSwapActive.load())
        return;

    if (dirtyTrackingDeadline.isPending (millisecondClock.load()()))
        return;

    // A linear search over the ids; an unknown id gives an index equal to the array size and
    // returns below.
    const auto index = (size_t) std::distance (slotParameterIds.begin(),
                                               std::find (slotParameterIds.begin(), slotParameterIds.end(), parameterID));

    if (index >= slotParameters.size() || slotParameters[index] == nullptr)
        return;

    auto& slot = slots[(size_t) getActiveSlot()];

    if (! slot.hasBaseline.load())
        return;

    const float value = clampUnit (slotParameters[index]->getValue());
    const bool same = sameDisplayedValue (parameterID, value, slot.baseline[index].load());
    const std::uint32_t bit = 1u << index;

    auto mask = slot.diffMask.load();
    auto updated = same ? (mask & ~bit) : (mask | bit);

    // Each retry recomputes from the freshly read mask, so bits set concurrently for other
    // parameters are kept: mask 0b101 and a differing edit of index 1 give 0b111.
    while (! slot.diffMask.compare_exchange_weak (mask, updated))
        updated = same ? (mask & ~bit) : (mask | bit);

    // Only a flip of the dirty flag triggers the change callback.
    if (slot.dirty.exchange (updated != 0) != (updated != 0))
        changed();
}

//==============================================================================
void SlotBank::captureLiveState (juce::MemoryBlock& out)
{
    auto tree = parameterState.copyState();
    tree.setProperty (tree::sentinelsVersionProperty, 1, nullptr);
    tree::stripSlotProperties (tree);
    // The result is ignored; encodeStateTree leaves out empty on failure, which callers see as an
    // invalid block.
    encodeStateTree (tree, out);
}

bool SlotBank::applyStateBlock (const juce::MemoryBlock& block)
{
    const ScopedStateSwap swap (*this);
    return replaceLiveState (block);
}

// Blocks come from the clipboard too; the framework's number reader overflows on some values a block may
// hold, so every block is checked as a project's slot is before a slot stores or applies it.
juce::ValueTree SlotBank::decodeCheckedBlock (const juce::MemoryBlock& block) const
{
    auto tree = decodeStateTree (block, parameterState.state.getType());

    if (! tree.isValid())
        return {};

    const auto xml = tree.createXml();
    // Both checks must pass: the block must decode to the state type, and its XML must validate
    // against the parameters.
    return xml != nullptr && tree::validateStateTree (*xml, parameterState) ? tree : juce::ValueTree();
}

// The caller holds the swap flags up. The live bypass value is carried into the new state.
bool SlotBank::replaceLiveState (const juce::MemoryBlock& block)
{
    auto tree = decodeCheckedBlock (block);

    if (! tree.isValid())
        return false;

    // Copied before replaceState so the current bypass value can be carried into the incoming
    // tree.
    const auto live = parameterState.copyState();
    // Bypass is not a slot parameter, so switching slots or applying a block never changes it.
    tree::migrateFilterOffSentinels (tree);
    tree::stripSlotProperties (tree);
    tree::copyParamById (live, tree, ParamIds::bypassOn);
    parameterState.replaceState (tree);
    return true;
}
//==============================================================================
SlotBank::Snapshot SlotBank::getSnapshot (int slot)
{
    // Reads without the operation mutex; each atomic is loaded on its own, so a snapshot taken
    // during an edit may mix values from before and after it.
    const auto& source = slots[(size_t) clampSlot (slot)];
    Snapshot snapshot;

    {
        const rt::SpinLock::ScopedLock tagLock (slotTagLock);
        snapshot.presetTag = source.presetTag;
    }

    snapshot.dirty = source.dirty.load();
    snapshot.hasBaseline = source.hasBaseline.load();
    snapshot.diffMask = source.diffMask.load();

    for (size_t i = 0; i < snapshot.baseline.size(); ++i)
        snapshot.baseline[i] = source.baseline[i].load();

    return snapshot;
}

//==============================================================================
std::array<SlotBank::SavedSlot, 2> SlotBank::saveSlots()
{
    const SlotLock lock (slotOperationMutex);
    std::array<SavedSlot, 2> saved;

    juce::MemoryBlock live;
    captureLiveState (live);

    {
        const rt::SpinLock::ScopedLock blockLock (slotStateLock);
        // The active slot's block is refreshed first, so the saved state includes edits made since
        // the last switch.
        slots[(size_t) getActiveSlot()].stateBlock = live;
    }

    {
        const rt::SpinLock::ScopedLock blockLock (slotStateLock);
        saved[0].stateBlock = slots[0].stateBlock;
        saved[1].stateBlock = slots[1].stateBlock;
    }

    getSlotPresetTags (saved[0].presetTag, saved[1].presetTag);

    // diffMask is not saved; readRestoredSlot rebuilds a mask from the baseline and the tree.
    for (size_t s = 0; s < 2; ++s)
    {
        saved[s].dirty = slots[s].dirty.load();
        saved[s].hasBaseline = slots[s].hasBaseline.load();

        for (size_t i = 0; i < saved[s].baseline.size(); ++i)
            saved[s].baseline[i] = slots[s].baseline[i].load();
    }

    return saved;
}

bool SlotBank::restoreSlots (const std::array<RestoredSlot, 2>& restored, bool activeIsA)
{
    const SlotLock lock (slotOperationMutex);

    // The active slot is applied first, so a failure returns before any tag, baseline or block has
    // changed.
    if (! applyStateBlock (restored[activeIsA ? 0 : 1].stateBlock))
        return false;

    setSlotPresetTags (restored[0].presetTag, restored[1].presetTag);

    for (size_t s = 0; s < 2; ++s)
    {
        for (size_t i = 0; i < restored[s].baseline.size(); ++i)
            slots[s].baseline[i].store (restored[s].baseline[i]);

        // Every restored slot counts as having a baseline.
        slots[s].hasBaseline.store (true);
        slots[s].diffMask.store (restored[s].diffMask);
        slots[s].dirty.store (restored[s].dirty);
    }

    {
        const rt::SpinLock::ScopedLock blockLock (slotStateLock);
        slots[0].stateBlock = restored[0].stateBlock;
        slots[1].stateBlock = restored[1].stateBlock;
    }

    stateA.store (activeIsA);
    // Recomputed against the newly live values so the active slot's flag matches what is shown
    // now.
    recomputeSlotDirty (getActiveSlot());
    dirtyTrackingDeadline.clear();
    return true;
}

RestoredSlot SlotBank::readRestoredSlot (const juce::XmlElement& slotXml, const juce::String& presetTag, bool dirty,
                                         const std::array<float, numSlotParameters>* storedBaseline)
{
    const auto tree = readOutsideSlotTree (slotXml, parameterState);

    // An empty RestoredSlot, with hasBaseline false, marks the slot as unusable.
    if (! tree.isValid())
        return {};

    RestoredSlot result;

    // Blocks over maxSlotBlockBytes are refused here, since decodeStateTree would refuse them
    // later anyway.
    if (! encodeStateTree (tree, result.stateBlock) || result.stateBlock.getSize() > maxSlotBlockBytes)
        return {};

    result.presetTag = presetTag;
    // The dirty flag is kept only with a stored baseline, because without one the baseline is
    // taken from the tree itself and nothing can differ.
    result.dirty = storedBaseline != nullptr && dirty;

    if (storedBaseline != nullptr)
        result.baseline = *storedBaseline;

    for (size_t i = 0; i < slotParameters.size(); ++i)
    {
        auto* parameter = slotParameters[i];

        if (parameter == nullptr)
            continue;

        const auto& range = parameter->getNormalisableRange();
        const auto stored = (float) (double) tree.getChildWithProperty ("id", slotParameterIds[i]).getProperty ("value");
        // The stored value is snapped to a legal value before normalising, so it compares as the
        // value the parameter would actually hold.
        const float value = range.convertTo0to1 (range.snapToLegalValue (stored));

        // Without a stored baseline the tree's own values become the baseline, leaving diffMask 0.
        if (storedBaseline == nullptr)
            result.baseline[i] = value;

        if (! sameDisplayedValue (slotParameterIds[i], value, result.baseline[i]))
            result.diffMask |= 1u << i;
    }

    result.hasBaseline = true;
    return result;
}
} // namespace nolSig::state
