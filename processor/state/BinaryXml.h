#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

namespace nolSig::state
{
// Reads the framework's binary XML form (juce::AudioProcessor::copyXmlToBinary) from outside bytes, as
// juce::AudioProcessor::getXmlFromBinary does, but parses the text only when it is valid UTF-8. Null for
// anything else.
std::unique_ptr<juce::XmlElement> readBinaryXml (const void* data, std::size_t numBytes);
} // namespace nolSig::state
