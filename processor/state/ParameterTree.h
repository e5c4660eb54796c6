#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Shared operations on parameter trees ("VORNAParamsV1" with one PARAM child per parameter), the form
// every stored state takes: slot blocks, the host state, the state clipboard and preset files.
namespace nolSig::tree
{
inline constexpr const char* paramTag = "PARAM";
inline constexpr const char* sentinelsVersionProperty = "filterOffSentinelsVersion";

// A plain decimal number (optional sign, digits with an optional point, optional exponent) and
// nothing else; the value must be finite.
bool isStrictNumber (const juce::String& text, double& value);

// Checks an element from outside before it becomes a tree; changes nothing.
bool validateStateTree (const juce::XmlElement& root, juce::AudioProcessorValueTreeState& parameterState);

void setParamValue (juce::ValueTree& tree, const juce::String& id, double value);

// Drops unknown, excluded and repeated PARAMs, clamps and snaps values, appends missing parameters
// with their defaults. Leaves the tree untouched and returns false when a value is not a number.
bool addMissingParams (juce::ValueTree& tree, juce::AudioProcessorValueTreeState& parameterState, const juce::StringArray& excludedIds);

// Trees written before the filter-off values existed stored "off" as 10 Hz and 20000 Hz.
void migrateFilterOffSentinels (juce::ValueTree& tree);

// Removes what never travels with a slot: "isStateA", "presetName" and the bypass PARAM.
void stripSlotProperties (juce::ValueTree& tree);

void removeParamById (juce::ValueTree& tree, const juce::String& id);
bool copyParamById (const juce::ValueTree& source, juce::ValueTree& destination, const juce::String& id);
void setAllParamsToDefaults (juce::ValueTree& tree, juce::AudioProcessorValueTreeState& parameterState);

// The value a parameter starts at, in its own units.
double getDefaultParameterValue (const juce::RangedAudioParameter& parameter);
} // namespace nolSig::tree
