#include "processor/state/BinaryXml.h"

#include "processor/state/OutsideXml.h"
#include "processor/state/Utf8Text.h"

namespace nolSig::state
{
namespace
{
// The framework's header: this magic number, then the text's length, both 32-bit little-endian.
constexpr juce::uint32 binaryXmlMagic = 0x21324356;
constexpr std::size_t headerBytes = 8;
} // namespace

std::unique_ptr<juce::XmlElement> readBinaryXml (const void* data, std::size_t numBytes)
{
    if (data == nullptr || numBytes <= headerBytes || juce::ByteOrder::littleEndianInt (data) != binaryXmlMagic)
        return {};

    // Read as a signed length, like the framework: a negative one is refused.
    const auto declaredLength = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

    if (declaredLength <= 0)
        return {};

    const auto length = juce::jmin ((std::size_t) declaredLength, numBytes - headerBytes);
    juce::String text;

    if (! text::textFromUtf8 (juce::addBytesToPointer (data, (int) headerBytes), length, text))
        return {};

    return text::parseOutsideXml (text);
}
} // namespace nolSig::state
