#pragma once

#include <juce_graphics/juce_graphics.h>

namespace NolDialog
{
// Width of the text's glyphs on one line in that font, blanks at the ends left out, rounded up.
int measureTextWidth (const juce::String& text, const juce::Font& font);
} // namespace NolDialog
