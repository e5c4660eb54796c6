#pragma once

#include <juce_core/juce_core.h>

namespace vornaTest
{
// A fresh, not yet existing folder below the test HOME.
juce::File makeFreshFolder (const juce::String& name);

// The embedded bytes of a shipped preset ("Heat.nol").
juce::MemoryBlock embeddedPreset (const juce::String& sourceFilename);

bool fileHoldsEmbeddedPreset (const juce::File& file, const juce::String& sourceFilename);

// The ten factory file names in the order of the shipped list.
juce::StringArray shippedFileNames();
} // namespace vornaTest
