/*
 * Splits "Folder/Name" preset tags for display and tells tags outside the user folder apart.
 */
#include "PresetTags.h"

namespace nolPresetTags
{
bool splitPresetTag (const juce::String& tag, juce::String& folder, juce::String& name)
{
    const int first = tag.indexOfChar ('/');

    // "/x" and "Factory/" are rejected; "A/B/C" gives folder "A" and name "C".
    if (first <= 0 || first == tag.length() - 1)
        return false;

    const auto f = tag.substring (0, first);
    const auto n = tag.substring (tag.lastIndexOfChar ('/') + 1);

    if (f.isEmpty() || n.isEmpty())
        return false;

    folder = f;
    name = n;
    return true;
}

bool isFactoryPresetTag (const juce::String& tag)
{
    const auto t = tag.trim().replaceCharacter ('\\', '/');
    // Backslashes count as separators and the prefix check is case-sensitive; a tag with no
    // separator is never factory.
    return t.containsChar ('/') && t.substring (0, 5) != userFolderPrefix;
}
} // namespace nolPresetTags
