/*
 * Helps preset tests: fresh folders under the test HOME, the bytes of a shipped preset found among
 * the embedded resources by its source file name, a byte comparison of a file against them, and
 * the list of factory file names.
 */
#include "PresetTestSupport.h"

#include "TestSupport.h"

#include "BinaryData.h"

namespace vornaTest
{
juce::File makeFreshFolder (const juce::String& name)
{
    return getTestHome().getChildFile ("cases").getNonexistentChildFile (name, {}, false);
}

juce::MemoryBlock embeddedPreset (const juce::String& sourceFilename)
{
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        // The match is on the source file name, and the data is fetched by the resource name at
        // the same index; an unknown name gives an empty block, which fileHoldsEmbeddedPreset
        // treats as no match.
        if (sourceFilename == BinaryData::sourceFilenameList[i])
        {
            int size = 0;
            const auto* data = BinaryData::getNamedResource (BinaryData::resourceNameList[i], size);
            return { data, (size_t) size };
        }
    }

    return {};
}

bool fileHoldsEmbeddedPreset (const juce::File& file, const juce::String& sourceFilename)
{
    juce::MemoryBlock content;
    const auto expected = embeddedPreset (sourceFilename);
    return expected.getSize() > 0 && file.existsAsFile() && file.loadFileAsData (content) && content == expected;
}

juce::StringArray shippedFileNames()
{
    return { "Classic OD.nol", "Default.nol", "Grind-y Bass.nol", "Heat.nol", "Kick Attack.nol",
             "Midnight Sauce.nol", "Old Radio FX.nol", "Solo Sizzler.nol", "Velvet Grind.nol", "Vintage Overheads.nol" };
}
} // namespace vornaTest
