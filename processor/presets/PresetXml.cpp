#include "processor/presets/PresetXml.h"

#include "processor/platform/Platform.h"

namespace nolSig::presets
{
bool readPresetFileText (const juce::File& file, juce::String& text)
{
    text.clear();
    juce::MemoryBlock data;

    if (! platform::readRegularFile (file, maxPresetFileBytes, data))
        return false;

    // Detects a byte-order mark the way the framework's file reader does.
    text = juce::String::createStringFromData (data.getData(), (int) data.getSize());
    return true;
}

std::unique_ptr<juce::XmlElement> parsePresetXml (const juce::String& text)
{
    if (text.isEmpty() || text.containsIgnoreCase ("<!DOCTYPE"))
        return nullptr;

    return juce::XmlDocument (text).getDocumentElement();
}
} // namespace nolSig::presets
