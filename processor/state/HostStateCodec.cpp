// The host state "VORNAStateV1": written from the slots and the live state, read back with every part checked
// before anything changes.

#include "processor/state/HostStateCodec.h"

#include "processor/params/ParameterIds.h"
#include "processor/state/BinaryXml.h"
#include "processor/state/ParameterTree.h"
#include "processor/state/SlotStateBlock.h"

namespace nolSig::state
{
namespace
{
// Compared without case when read back, so a root spelled in another case is still accepted.
constexpr const char* hostStateTag = "VORNAStateV1";
// `read` refuses anything larger before it takes the lock or parses a byte.
constexpr int maxHostStateBytes = 4 * 1024 * 1024;
// Slot text longer than this is refused before it is decoded.
constexpr int maxSlotTextCharacters = 2 * 1024 * 1024;
constexpr int baselineDecimals = 9;

struct SlotAttributeNames
{
    const char* child;
    const char* preset;
    const char* dirty;
    const char* hasBaseline;
    const char* baseline;
};

// Index 0 is slot A and index 1 slot B; `readSlot` maps any slot number of 0 or less to A and
// every other to B.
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

const juce::XmlElement* findChildIgnoringCase (const juce::XmlElement& root, const char* tag)
{
    // The first child whose tag matches wins; later ones with the same tag are ignored.
    for (auto* child : root.getChildIterator())
        if (child->getTagName().equalsIgnoreCase (tag))
            return child;

    return nullptr;
}

// One value per slot parameter, each with `baselineDecimals` decimals, joined by commas;
// `readSlot` takes the list back only when it has exactly `numSlotParameters` tokens.
juce::String formatBaselineList (const std::array<float, SlotBank::numSlotParameters>& baseline)
{
    juce::StringArray values;

    for (const auto value : baseline)
        values.add (juce::String (value, baselineDecimals));

    return values.joinIntoString (",");
}
} // namespace

HostStateCodec::HostStateCodec (SlotBank& slotBank, juce::AudioProcessorValueTreeState& state, KeyboardShortcutSwitch& shortcutSwitch)
    : slots (slotBank)
    , parameterState (state)
    , shortcuts (shortcutSwitch)
{
}

//==============================================================================
void HostStateCodec::write (juce::MemoryBlock& destData)
{
    // Holding the operation mutex makes the flags, tags, baselines and blocks describe the same
    // moment.
    const std::scoped_lock lock (slots.getOperationMutex());
    juce::XmlElement root (hostStateTag);

    const auto* bypass = parameterState.getParameter (ParamIds::bypassOn);
    root.setAttribute ("isStateA", flagText (slots.isStateA()));
    // Written as on when the normalised value is at least 0.5; a missing bypass parameter is
    // written as off.
    root.setAttribute ("globalBypassOn", flagText (bypass != nullptr && bypass->getValue() >= 0.5f));
    root.setAttribute ("uiShortcutsEnabled", flagText (shortcuts.isEnabled()));

    const auto saved = slots.saveSlots();

    for (size_t i = 0; i < 2; ++i)
        root.setAttribute (slotAttributeNames[i].preset, saved[i].presetTag);

    for (size_t i = 0; i < 2; ++i)
        root.setAttribute (slotAttributeNames[i].dirty, flagText (saved[i].dirty));

    for (size_t i = 0; i < 2; ++i)
        root.setAttribute (slotAttributeNames[i].hasBaseline, flagText (saved[i].hasBaseline));

    for (size_t i = 0; i < 2; ++i)
        root.setAttribute (slotAttributeNames[i].baseline, formatBaselineList (saved[i].baseline));

    for (size_t i = 0; i < 2; ++i)
        root.createNewChildElement (slotAttributeNames[i].child)->addTextElement (encodeSlotText (saved[i].stateBlock));

    root.setAttribute ("pluginVersion", JucePlugin_VersionString);
    // The framework writes the magic-number header that `readBinaryXml` checks on the way back.
    juce::AudioProcessor::copyXmlToBinary (root, destData);
}

void HostStateCodec::read (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes < 1 || sizeInBytes > maxHostStateBytes)
        return;

    const std::scoped_lock lock (slots.getOperationMutex());
    const auto root = readBinaryXml (data, (size_t) sizeInBytes);

    if (root == nullptr || ! root->getTagName().equalsIgnoreCase (hostStateTag))
        return;

    // Both slots are read and checked in full before anything is changed.
    std::array<RestoredSlot, 2> restored { readSlot (*root, 0), readSlot (*root, 1) };

    // When neither slot came back with a baseline, the current state stays as it is.
    if (! restored[0].hasBaseline && ! restored[1].hasBaseline)
        return;

    // A missing attribute makes A active.
    bool activeIsA = root->getBoolAttribute ("isStateA", true);

    // With one usable slot, it is copied into the other and made active: only B usable gives B in
    // both places with B active.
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

    // When the slots are refused, the shortcut switch and the bypass are left untouched as well.
    if (! slots.restoreSlots (restored, activeIsA))
        return;

    // A missing attribute reads as enabled; `setFromProject` has no effect once the user has
    // decided.
    shortcuts.setFromProject (readIntAttribute (*root, "uiShortcutsEnabled", 1) != 0);

    // The bypass changes only when the state names it, so an older state without the attribute
    // keeps the current bypass.
    if (auto* bypass = parameterState.getParameter (ParamIds::bypassOn); bypass != nullptr && root->hasAttribute ("globalBypassOn"))
        bypass->setValueNotifyingHost (root->getBoolAttribute ("globalBypassOn", false) ? 1.0f : 0.0f);

    // Reported once, after every part has been applied.
    slots.reportChange();
}

RestoredSlot HostStateCodec::readSlot (const juce::XmlElement& root, int slot)
{
    const auto& names = slotAttributeNames[slot <= 0 ? 0 : 1];
    const auto* child = findChildIgnoringCase (root, names.child);

    if (child == nullptr)
        return {};

    // Surrounding whitespace is trimmed before the size and empty checks.
    const auto text = child->getAllSubText().trim();

    if (text.isEmpty() || text.length() > maxSlotTextCharacters)
        return {};

    juce::MemoryBlock block;

    if (! decodeSlotText (text, block))
        return {};

    // The decoded block must itself hold the framework's binary XML form.
    const auto xml = readBinaryXml (block.getData(), block.getSize());

    if (xml == nullptr)
        return {};

    // A missing preset attribute gives the default preset tag; an empty one stays empty.
    const auto presetTag = root.hasAttribute (names.preset) ? root.getStringAttribute (names.preset) : juce::String (defaultPresetTag);
    const bool dirty = readIntAttribute (root, names.dirty, 0) != 0;

    const auto tokens = juce::StringArray::fromTokens (root.getStringAttribute (names.baseline), ",", "");
    // The baseline counts only when its flag is non-zero and the token count is exact: a list one
    // value short drops the whole baseline.
    bool hasStoredBaseline = readIntAttribute (root, names.hasBaseline, 0) != 0 && tokens.size() == SlotBank::numSlotParameters;
    std::array<float, SlotBank::numSlotParameters> baseline {};

    // The loop stops at the first token that is not a strict number, which discards the baseline;
    // values are clamped, so "1.5" becomes 1.0.
    for (int i = 0; hasStoredBaseline && i < tokens.size(); ++i)
    {
        double value = 0.0;
        hasStoredBaseline = tree::isStrictNumber (tokens[i], value);
        baseline[(size_t) i] = juce::jlimit (0.0f, 1.0f, (float) value);
    }

    // A null baseline pointer tells the slot bank that no stored baseline came with this slot.
    return slots.readRestoredSlot (*xml, presetTag, dirty, hasStoredBaseline ? &baseline : nullptr);
}
} // namespace nolSig::state
