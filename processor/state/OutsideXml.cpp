#include "processor/state/OutsideXml.h"

namespace nolSig::text
{
bool hasProcessingInstructionAfterDeclaration (const juce::String& text)
{
    auto rest = text.trimStart();

    if (rest.startsWith ("<?xml"))
    {
        const auto end = rest.indexOf ("?>");

        if (end < 0)
            return true;

        rest = rest.substring (end + 2);
    }

    return rest.contains ("<?");
}

std::unique_ptr<juce::XmlElement> parseOutsideXml (const juce::String& text)
{
    if (text.isEmpty() || hasProcessingInstructionAfterDeclaration (text))
        return {};

    return juce::parseXML (text);
}
} // namespace nolSig::text
