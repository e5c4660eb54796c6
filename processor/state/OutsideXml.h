#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace nolSig::text
{
// Parses XML text that came from outside. Three shapes are refused before the framework's parser sees them:
// - a document type declaration: the parser expands some of the entities it defines without end (one
//   defined as bb;& spins, others grow until memory runs out), and VORNA's documents hold none.
// - a processing instruction inside an element followed by text ("<a><?x?>b</a>"): the parser rolls back to
//   the instruction and skips it again, forever. VORNA's documents hold none after the XML declaration.
// - a reference other than a well-formed character reference or one of XML's five named entities ("&#x41"
//   running into the end of the text, "&#1a;", "&#x110000;", "&name;", a bare '&'): the parser steps past
//   the end of the text when a reference's digits run out, parses an unknown entity's name as XML when it
//   starts with '<' (and runs off the end of that name in turn), and writes references to non-characters
//   into a String as bytes that are not UTF-8. VORNA's writer escapes every '&' it writes.
// Null for those and for anything the parser refuses.
std::unique_ptr<juce::XmlElement> parseOutsideXml (const juce::String& text);

// The checks alone.
bool hasDocumentTypeDeclaration (const juce::String& text);
bool hasProcessingInstructionAfterDeclaration (const juce::String& text);
bool hasMalformedReference (const juce::String& text);
} // namespace nolSig::text
