#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Preset files can be dropped into the preset folders by anyone, so they are read into memory with a
// size cap and parsed from there, and documents with a DOCTYPE are refused: entity declarations could
// pull in other files or expand without bound.
namespace nolSig::presets
{
// A real preset is under 1 KB.
inline constexpr size_t maxPresetFileBytes = 64 * 1024;

// False for anything but a regular file of at most maxPresetFileBytes holding UTF-8 text (a byte-order
// mark is allowed); never blocks on FIFOs or devices.
bool readPresetFileText (const juce::File& file, juce::String& text);

// The document element, or null for empty text, malformed XML, a DOCTYPE or a processing instruction
// after the declaration.
std::unique_ptr<juce::XmlElement> parsePresetXml (const juce::String& text);
} // namespace nolSig::presets
