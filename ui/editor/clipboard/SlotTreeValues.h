#pragma once

#include <juce_data_structures/juce_data_structures.h>

// Reading a slot's stored tree for the editor's mirror of its baseline.

// The value of the first PARAM with the id, depth first, parents before children. A number is taken as it
// is, a text is read as a decimal; false when there is none, the text is empty or the value is not finite.
bool findParamValueInTree (const juce::ValueTree& tree, const juce::String& parameterId, float& out);

// A normalised value as a baseline entry: 0 when not finite or negative, 1 above 1, exactly 0 when tiny.
float toBaselineValue (float normalised);
