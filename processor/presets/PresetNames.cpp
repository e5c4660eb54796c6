/*
 * Turns typed text into a preset name and checks name lengths in bytes. Forbidden characters
 * become spaces and runs of spaces collapse. Outer dots and blanks are dropped and device names
 * are refused. The result is cut to the length limit, then trimmed once more, since the cut can
 * leave a new trailing dot or blank.
 */
#include "processor/presets/PresetNames.h"

#include <cstdlib>

namespace nolSig::presets
{
namespace
{
const juce::String invalidNameMessage ("Preset name is invalid.");
const juce::String reservedNameMessage ("This preset name can't be used. Please choose another name.");

// Trailing ones are dropped by some file systems; a leading dot hides the file, and hidden files are never
// listed as presets.
juce::String dropOuterDotsAndBlanks (juce::String s)
{
    s = s.trim();

    while (s.isNotEmpty() && (s.endsWithChar ('.') || s.endsWithChar (' ')))
        s = s.dropLastCharacters (1);

    while (s.isNotEmpty() && (s.startsWithChar ('.') || s.startsWithChar (' ')))
        s = s.substring (1);

    return s.trim();
}

bool isUnusable (const juce::String& s)
{
    return s.isEmpty() || s == "." || s == "..";
}

bool isForbiddenCharacter (juce::juce_wchar c)
{
    return c < 32 || juce::String ("\"*/:<>?\\|").containsChar (c);
}
} // namespace

juce::String sanitisePresetName (const juce::String& name, juce::String& error)
{
    error.clear();
    auto s = name.trim();

    // Case is ignored here, so "My Preset.NOL" becomes "My Preset".
    if (s.endsWithIgnoreCase (".nol"))
        s = s.dropLastCharacters (4);

    juce::String cleaned;

    for (auto p = s.getCharPointer(); ! p.isEmpty(); ++p)
        cleaned << (isForbiddenCharacter (*p) ? juce::juce_wchar (' ') : *p);

    s = cleaned;

    while (s.contains ("  "))
        s = s.replace ("  ", " ");

    s = dropOuterDotsAndBlanks (s);

    if (isUnusable (s))
    {
        error = invalidNameMessage;
        return {};
    }

    if (isReservedDeviceName (s.toUpperCase()))
    {
        error = reservedNameMessage;
        return {};
    }

    if (s.length() > maxPresetNameLength)
        s = s.substring (0, maxPresetNameLength).trim();

    // Cutting "...x. y" at 64 characters can end it in "x.", which this drops.
    s = dropOuterDotsAndBlanks (s);

    if (isUnusable (s) || s.getNumBytesAsUTF8() > (size_t) maxPresetNameBytes)
    {
        error = invalidNameMessage;
        return {};
    }

    return s;
}

bool fitsFileNameLimits (const juce::String& name)
{
    const auto parts = juce::StringArray::fromTokens (name, "/", {});

    for (int i = 0; i < parts.size(); ++i)
        if (parts[i].getNumBytesAsUTF8() > (size_t) (i == parts.size() - 1 ? maxPresetNameBytes : maxFileNameBytes))
            return false;

    return true;
}

bool isReservedDeviceName (const juce::String& upperCaseName)
{
    if (upperCaseName == "CON" || upperCaseName == "PRN" || upperCaseName == "AUX" || upperCaseName == "NUL")
        return true;

    if (! upperCaseName.startsWith ("COM") && ! upperCaseName.startsWith ("LPT"))
        return false;

    // atoi reads only the leading digits: "COM5 BASS" gives 5 and is reserved, "COM10" gives 10
    // and "COMPRESSOR" gives 0, so neither of those two is.
    const auto number = std::atoi (upperCaseName.substring (3).toRawUTF8());
    return number >= 1 && number <= 9;
}
} // namespace nolSig::presets
