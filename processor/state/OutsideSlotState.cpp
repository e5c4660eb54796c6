#include "processor/state/OutsideSlotState.h"

#include "processor/params/ParameterIds.h"
#include "processor/state/ParameterTree.h"
#include "processor/state/SlotStateBlock.h"

namespace nolSig::state
{
juce::ValueTree readOutsideSlotTree (const juce::XmlElement& xml, juce::AudioProcessorValueTreeState& parameterState)
{
    if (! nolSig::tree::validateStateTree (xml, parameterState))
        return {};

    // The check takes the parameter tag in any case; the tree's own code knows it in one. Spelled one way,
    // every parameter is completed and de-duplicated, so the slot holds one value per parameter.
    juce::XmlElement normalised (xml);

    for (auto* child : normalised.getChildIterator())
        child->setTagName (nolSig::tree::paramTag);

    auto tree = juce::ValueTree::fromXml (normalised);
    nolSig::tree::migrateFilterOffSentinels (tree);

    if (! nolSig::tree::addMissingParams (tree, parameterState, { nolSig::ParamIds::bypassOn }))
        return {};

    nolSig::tree::stripSlotProperties (tree);
    return tree;
}

bool checkOutsideSlotBlock (const juce::MemoryBlock& block, juce::AudioProcessorValueTreeState& parameterState,
                            juce::MemoryBlock& out)
{
    out.reset();

    // Size, readability and the exact state type.
    const auto decoded = decodeStateTree (block, parameterState.state.getType());
    const auto xml = decoded.isValid() ? decoded.createXml() : nullptr;

    if (xml == nullptr)
        return false;

    const auto tree = readOutsideSlotTree (*xml, parameterState);

    if (! tree.isValid() || ! encodeStateTree (tree, out) || out.getSize() > maxSlotBlockBytes)
    {
        out.reset();
        return false;
    }

    return true;
}
} // namespace nolSig::state
