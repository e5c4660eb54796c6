#pragma once

#include "processor/VornaAudioProcessor.h"

#include <gtest/gtest.h>

// Small helpers shared by the slot, dirty-tracking and host-state tests.
namespace vornaTest
{
inline juce::RangedAudioParameter& parameter (VornaAudioProcessor& processor, const char* id)
{
    auto* p = processor.getParameterState().getParameter (id);
    EXPECT_NE (p, nullptr) << id;
    return *p;
}

// Sets a parameter in its own units, as a host or the editor would.
inline void setValue (VornaAudioProcessor& processor, const char* id, float value)
{
    auto& p = parameter (processor, id);
    p.setValueNotifyingHost (p.convertTo0to1 (value));
}

inline float getValue (VornaAudioProcessor& processor, const char* id)
{
    auto& p = parameter (processor, id);
    return p.convertFrom0to1 (p.getValue());
}

inline juce::MemoryBlock saveState (VornaAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

inline void restoreState (VornaAudioProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

inline std::unique_ptr<juce::XmlElement> toXml (const juce::MemoryBlock& block)
{
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
}

inline juce::MemoryBlock toBlob (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}

// The parameter tree inside a slot block.
inline juce::ValueTree treeOf (const juce::MemoryBlock& block)
{
    if (auto xml = toXml (block))
        return juce::ValueTree::fromXml (*xml);

    return {};
}

inline double valueIn (const juce::ValueTree& tree, const char* id)
{
    return (double) tree.getChildWithProperty ("id", id).getProperty ("value");
}
} // namespace vornaTest
