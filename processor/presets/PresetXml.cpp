/*
 * Reads a preset file as UTF-8 text through the size-capped regular-file reader, and turns text
 * into XML only after refusing empty text or any DOCTYPE.
 */
#include "processor/presets/PresetXml.h"

#include "processor/platform/Platform.h"
#include "processor/state/OutsideXml.h"
#include "processor/state/Utf8Text.h"

namespace nolSig::presets
{
bool readPresetFileText (const juce::File& file, juce::String& text)
{
    text.clear();
    juce::MemoryBlock data;

    if (! platform::readRegularFile (file, maxPresetFileBytes, data))
        return false;

    return text::textFromUtf8 (data.getData(), data.getSize(), text);
}

std::unique_ptr<juce::XmlElement> parsePresetXml (const juce::String& text)
{
    // The match ignores case, so "<!doctype" is refused too.
    if (text.isEmpty() || text.containsIgnoreCase ("<!DOCTYPE"))
        return nullptr;

    return text::parseOutsideXml (text);
}
} // namespace nolSig::presets
