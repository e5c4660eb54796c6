#include "processor/state/OutsideXml.h"

#include <cstring>

namespace nolSig::text
{
namespace
{
// The framework's parser reads at most this many digits of a reference.
constexpr int maxDecimalDigits = 12;
constexpr int maxHexDigits = 8;

bool isUnicodeScalar (juce::int64 code)
{
    return code > 0 && code <= 0x10ffff && ! (code >= 0xd800 && code <= 0xdfff);
}

// Reads the reference after "&#"; true when it is digits of one base, ';', and names a character.
bool readCharacterReference (juce::String::CharPointerType& p)
{
    const bool hex = (*p == 'x' || *p == 'X');

    if (hex)
        ++p;

    juce::int64 code = 0;
    int digits = 0;

    for (;; ++p)
    {
        const auto c = *p;

        if (c == ';')
            break;

        const int value = hex ? juce::CharacterFunctions::getHexDigitValue (c)
                              : (c >= '0' && c <= '9' ? (int) (c - '0') : -1);

        if (value < 0 || ++digits > (hex ? maxHexDigits : maxDecimalDigits))
            return false;

        code = code * (hex ? 16 : 10) + value;
    }

    return digits > 0 && isUnicodeScalar (code);
}

// Reads the name after '&' when it is one of XML's own five, matched without case as the parser does.
bool readPredefinedEntity (juce::String::CharPointerType& p)
{
    for (const char* name : { "amp;", "lt;", "gt;", "quot;", "apos;" })
    {
        const auto length = (int) std::strlen (name);

        if (p.compareIgnoreCaseUpTo (juce::CharPointer_ASCII (name), length) == 0)
        {
            p += length;
            return true;
        }
    }

    return false;
}
} // namespace

// Anywhere in the text and in any case: VORNA's writer escapes '<' in every value.
bool hasDocumentTypeDeclaration (const juce::String& text)
{
    return text.containsIgnoreCase ("<!DOCTYPE");
}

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

// Every '&' in the text is checked, in comments too: a superset of what the parser reads.
bool hasMalformedReference (const juce::String& text)
{
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        if (p.getAndAdvance() != '&')
            continue;

        if (*p == '#')
        {
            ++p;

            if (! readCharacterReference (p))
                return true;

            continue;
        }

        if (! readPredefinedEntity (p))
            return true;
    }

    return false;
}

std::unique_ptr<juce::XmlElement> parseOutsideXml (const juce::String& text)
{
    if (text.isEmpty() || hasDocumentTypeDeclaration (text) || hasProcessingInstructionAfterDeclaration (text)
        || hasMalformedReference (text))
        return {};

    return juce::parseXML (text);
}
} // namespace nolSig::text
