#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace nolSig::text
{
// Parses XML text that came from outside. The framework's parser never returns from a processing
// instruction inside an element that is followed by text ("<a><?x?>b</a>"): it rolls back to the
// instruction and skips it again, forever. VORNA's documents hold none after the XML declaration, so text
// with one is refused before it is parsed. Null for that and for anything the parser refuses.
std::unique_ptr<juce::XmlElement> parseOutsideXml (const juce::String& text);

// The check alone, for text that the framework parses elsewhere (a properties file).
bool hasProcessingInstructionAfterDeclaration (const juce::String& text);
} // namespace nolSig::text
