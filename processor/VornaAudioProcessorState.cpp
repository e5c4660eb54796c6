// Capturing and applying the live state, and the host state "VORNAStateV1".

#include "processor/VornaAudioProcessor.h"

#include "processor/params/ParameterIds.h"
#include "processor/state/BinaryXml.h"
#include "processor/state/OutsideSlotState.h"
#include "processor/state/ParameterTree.h"
#include "processor/state/SlotStateBlock.h"

namespace
{
// The root tag of the host state; it is matched ignoring case on load.
constexpr const char* hostStateTag = "VORNAStateV1";
// Host state above this many bytes is ignored.
constexpr int maxHostStateBytes = 4 * 1024 * 1024;
// The limit applies to each slot's trimmed child text, counted in characters.
constexpr int maxSlotTextCharacters = 2 * 1024 * 1024;
// The number of decimals written for each baseline value.
constexpr int baselineDecimals = 9;

// The XML names used for one slot; index 0 is slot A and index 1 is slot B.
struct SlotAttributeNames
{
    const char* child;
    const char* preset;
    const char* dirty;
    const char* hasBaseline;
    const char* baseline;
};

constexpr SlotAttributeNames slotAttributeNames[2] = {
    { "STATE_A", "slotPresetA", "slotDirtyA", "slotHasBaselineA", "slotBaselineA01" },
    { "STATE_B", "slotPresetB", "slotDirtyB", "slotHasBaselineB", "slotBaselineB01" },
};

const char* flagText (bool on)
{
    return on ? "1" : "0";
}

// Integer attributes are read as their leading decimal digits, like atoi: "true" reads as 0.
int readIntAttribute (const juce::XmlElement& root, const char* name, int fallback)
{
    return root.hasAttribute (name) ? root.getStringAttribute (name).getIntValue() : fallback;
}

// Returns the first direct child whose tag matches ignoring case, or nullptr.
const juce::XmlElement* findChildIgnoringCase (const juce::XmlElement& root, const char* tag)
{
    for (auto* child : root.getChildIterator())
        if (child->getTagName().equalsIgnoreCase (tag))
            return child;

    return nullptr;
}
} // namespace

//==============================================================================
void VornaAudioProcessor::captureLiveState (juce::MemoryBlock& out)
{
    // Captures a copy of the parameter tree, marks it with sentinels version 1 so replaceLiveState
    // can migrate it, strips the slot properties, and encodes it.
    auto tree = parameterState.copyState();
    tree.setProperty (nolSig::tree::sentinelsVersionProperty, 1, nullptr);
    nolSig::tree::stripSlotProperties (tree);
    nolSig::state::encodeStateTree (tree, out);
}

bool VornaAudioProcessor::applyStateBlock (const juce::MemoryBlock& block)
{
    const ScopedStateSwap swap (*this);
    return replaceLiveState (block);
}

// The caller holds the swap flags up. The live bypass value is carried into the new state.
bool VornaAudioProcessor::replaceLiveState (const juce::MemoryBlock& block)
{
    // A block that does not decode leaves the parameters untouched. The sentinels are migrated
    // before stripping, and the live bypass is copied in, so loading a slot never changes bypass.
    auto tree = nolSig::state::decodeStateTree (block, parameterState.state.getType());

    if (! tree.isValid())
        return false;

    const auto live = parameterState.copyState();
    nolSig::tree::migrateFilterOffSentinels (tree);
    nolSig::tree::stripSlotProperties (tree);
    nolSig::tree::copyParamById (live, tree, nolSig::ParamIds::bypassOn);
    parameterState.replaceState (tree);
    return true;
}

void VornaAudioProcessor::endStateSwap() noexcept
{
    requestUiRefresh();
}

//==============================================================================
void VornaAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const SlotLock lock (slotOperationMutex);
    juce::XmlElement root (hostStateTag);

    const auto* bypass = parameterState.getParameter (nolSig::ParamIds::bypassOn);
    root.setAttribute ("isStateA", flagText (isStateA.load()));
    root.setAttribute ("globalBypassOn", flagText (bypass != nullptr && bypass->getValue() >= 0.5f));
    // Only bit 0 of uiShortcutsState is saved.
    root.setAttribute ("uiShortcutsEnabled", flagText ((uiShortcutsState.load() & 1) != 0));

    juce::MemoryBlock live;
    captureLiveState (live);
    std::array<juce::MemoryBlock, 2> blocks;

    {
        const nolSig::rt::SpinLock::ScopedLock blockLock (slotStateLock);
        slots[(size_t) activeSlot()].stateBlock = live;
    }

    {
        const nolSig::rt::SpinLock::ScopedLock blockLock (slotStateLock);
        blocks[0] = slots[0].stateBlock;
        blocks[1] = slots[1].stateBlock;
    }

    std::array<juce::String, 2> tags;
    getSlotPresetTags (tags[0], tags[1]);

    for (size_t i = 0; i < 2; ++i)
        root.setAttribute (slotAttributeNames[i].preset, tags[i]);

    for (size_t i = 0; i < 2; ++i)
        root.setAttribute (slotAttributeNames[i].dirty, flagText (slots[i].dirty.load()));

    for (size_t i = 0; i < 2; ++i)
        root.setAttribute (slotAttributeNames[i].hasBaseline, flagText (slots[i].hasBaseline.load()));

    for (size_t i = 0; i < 2; ++i)
        root.setAttribute (slotAttributeNames[i].baseline, formatBaselineList ((int) i));

    for (size_t i = 0; i < 2; ++i)
        root.createNewChildElement (slotAttributeNames[i].child)->addTextElement (nolSig::state::encodeSlotText (blocks[i]));

    root.setAttribute ("pluginVersion", JucePlugin_VersionString);
    copyXmlToBinary (root, destData);
}

// The size is checked before the mutex is taken. An unreadable root, or a root with the wrong tag,
// changes nothing.
void VornaAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes < 1 || sizeInBytes > maxHostStateBytes)
        return;

    const SlotLock lock (slotOperationMutex);
    const auto root = nolSig::state::readBinaryXml (data, (size_t) sizeInBytes);

    if (root == nullptr || ! root->getTagName().equalsIgnoreCase (hostStateTag))
        return;

    std::array<nolSig::state::RestoredSlot, 2> restored { readSlotFromStateXml (*root, 0), readSlotFromStateXml (*root, 1) };

    // hasBaseline marks a slot that read back: readSlotFromStateXml sets it just before returning
    // a parsed slot. With neither slot readable, the current state is kept.
    if (! restored[0].hasBaseline && ! restored[1].hasBaseline)
        return;

    bool activeIsA = root->getBoolAttribute ("isStateA", true);

    // If one slot is unreadable, both slots take the readable one and it becomes active. For
    // example, if only B reads back, both hold B and B plays whatever isStateA says.
    if (! restored[0].hasBaseline)
    {
        restored[0] = restored[1];
        activeIsA = false;
    }
    else if (! restored[1].hasBaseline)
    {
        restored[1] = restored[0];
        activeIsA = true;
    }

    // The active block is applied before any slot data is changed, so a block that fails leaves
    // the processor as it was.
    if (! applyStateBlock (restored[activeIsA ? 0 : 1].stateBlock))
        return;

    setSlotPresetTags (restored[0].presetTag, restored[1].presetTag);

    // A project without this attribute counts as having shortcuts on.
    const bool shortcutsOn = readIntAttribute (*root, "uiShortcutsEnabled", 1) != 0;
    // compare_exchange_weak reloads shortcuts after each failure. The loop ends once it has stored
    // the project's value as 0 or 1, or once it finds bit 1 set.
    auto shortcuts = uiShortcutsState.load();

    // Bit 1 set: the per-user switch file or an editor toggle decided, and the project does not override it.
    while ((shortcuts & 2) == 0 && ! uiShortcutsState.compare_exchange_weak (shortcuts, shortcutsOn ? 1 : 0))
    {
    }

    for (size_t s = 0; s < 2; ++s)
    {
        for (size_t i = 0; i < restored[s].baseline.size(); ++i)
            slots[s].baseline[i].store (restored[s].baseline[i]);

        // After the fallbacks above, both restored slots read back, so both get a baseline.
        slots[s].hasBaseline.store (true);
        slots[s].diffMask.store (restored[s].diffMask);
        slots[s].dirty.store (restored[s].dirty);
    }

    {
        const nolSig::rt::SpinLock::ScopedLock blockLock (slotStateLock);
        slots[0].stateBlock = restored[0].stateBlock;
        slots[1].stateBlock = restored[1].stateBlock;
    }

    isStateA.store (activeIsA);
    recomputeSlotDirty (activeSlot());
    dirtyTrackingDeadline.clear();

    // replaceLiveState kept the live bypass, so a stored bypass is applied here, with the host
    // notified. A project without the attribute keeps the current bypass.
    if (auto* bypass = parameterState.getParameter (nolSig::ParamIds::bypassOn); bypass != nullptr && root->hasAttribute ("globalBypassOn"))
        bypass->setValueNotifyingHost (root->getBoolAttribute ("globalBypassOn", false) ? 1.0f : 0.0f);

    requestUiRefresh();
}

// The steps run in order: child text, length limit, slot text decoding, binary XML, tree,
// re-encoding and byte limit. Any failure returns a default-constructed slot.
nolSig::state::RestoredSlot VornaAudioProcessor::readSlotFromStateXml (const juce::XmlElement& root, int slot)
{
    const auto& names = slotAttributeNames[clampSlot (slot)];
    const auto* child = findChildIgnoringCase (root, names.child);

    if (child == nullptr)
        return {};

    const auto text = child->getAllSubText().trim();

    if (text.isEmpty() || text.length() > maxSlotTextCharacters)
        return {};

    juce::MemoryBlock block;

    if (! nolSig::state::decodeSlotText (text, block))
        return {};

    const auto xml = nolSig::state::readBinaryXml (block.getData(), block.getSize());
    const auto tree = xml != nullptr ? nolSig::state::readOutsideSlotTree (*xml, parameterState) : juce::ValueTree();

    if (! tree.isValid())
        return {};

    nolSig::state::RestoredSlot result;

    if (! nolSig::state::encodeStateTree (tree, result.stateBlock) || result.stateBlock.getSize() > nolSig::state::maxSlotBlockBytes)
        return {};

    // The tag is taken as stored; setSlotPresetTags normalises it later.
    result.presetTag = root.hasAttribute (names.preset) ? root.getStringAttribute (names.preset)
                                                        : juce::String (nolSig::state::defaultPresetTag);
    result.dirty = readIntAttribute (root, names.dirty, 0) != 0;

    const auto tokens = juce::StringArray::fromTokens (root.getStringAttribute (names.baseline), ",", "");
    // A stored baseline is used only when its flag is set and the list has exactly numSlotValues
    // entries. The loop stops at the first token that is not a strict number, and each value is
    // clamped to 0..1.
    bool hasStoredBaseline = readIntAttribute (root, names.hasBaseline, 0) != 0 && tokens.size() == nolSig::state::numSlotValues;

    for (int i = 0; hasStoredBaseline && i < tokens.size(); ++i)
    {
        double value = 0.0;
        hasStoredBaseline = nolSig::tree::isStrictNumber (tokens[i], value);
        result.baseline[(size_t) i] = juce::jlimit (0.0f, 1.0f, (float) value);
    }

    // A slot without a stored baseline cannot be dirty.
    if (! hasStoredBaseline)
        result.dirty = false;

    // Each parameter's stored value is snapped to a legal value and normalised. Without a stored
    // baseline, the current value becomes the baseline and its diff bit stays clear. Otherwise bit
    // i is set when sameDisplayedValue reports a difference from the baseline.
    for (size_t i = 0; i < slotParameters.size(); ++i)
    {
        auto* parameter = slotParameters[i];

        if (parameter == nullptr)
            continue;

        const auto& range = parameter->getNormalisableRange();
        const auto stored = (float) (double) tree.getChildWithProperty ("id", slotParameterIds[i]).getProperty ("value");
        const float value = range.convertTo0to1 (range.snapToLegalValue (stored));

        if (! hasStoredBaseline)
            result.baseline[i] = value;

        if (! sameDisplayedValue (slotParameterIds[i], value, result.baseline[i]))
            result.diffMask |= 1u << i;
    }

    result.hasBaseline = true;
    return result;
}

// Joins the baseline values with commas, in order, at baselineDecimals places each;
// readSlotFromStateXml splits the same list on commas.
juce::String VornaAudioProcessor::formatBaselineList (int slot) const
{
    juce::StringArray values;

    for (const auto& value : slots[(size_t) clampSlot (slot)].baseline)
        values.add (juce::String (value.load(), baselineDecimals));

    return values.joinIntoString (",");
}
