#pragma once

#include <juce_core/juce_core.h>

// Drops the minus sign of a value text that shows a negative zero ("-0.0 dB" becomes "0.0 dB"); any other
// text is returned as it is.
juce::String formatSliderValueText (const juce::String& text);
