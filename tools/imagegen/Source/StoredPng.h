#pragma once

#include <juce_graphics/juce_graphics.h>

namespace imagegen
{

// Writes an ARGB image as an 8-bit RGBA PNG whose pixel data is stored, not compressed, and not filtered:
// the same pixels the framework's PNG writer gives, decoded without inflating them. The 1024 x 1056
// background decodes about four times faster this way (its noise compresses poorly anyway), which is most
// of what the editor's first open costs beyond the framework's own.
bool writeStoredPng (const juce::Image& image, juce::OutputStream& out);

} // namespace imagegen
