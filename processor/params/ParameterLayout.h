#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The 16 host parameters, their custom filter ranges and the texts hosts show and parse.
namespace nolSig::params
{
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

juce::NormalisableRange<float> makeHpfRange();
juce::NormalisableRange<float> makeLpfRange();

// Range maps with the framework's (start, end, value) signature; start and end are ignored.
float hpfFromNormalised (float rangeStart, float rangeEnd, float normalised);
float hpfToNormalised (float rangeStart, float rangeEnd, float hz);
float snapHpfValue (float rangeStart, float rangeEnd, float hz);
float lpfFromNormalised (float rangeStart, float rangeEnd, float normalised);
float lpfToNormalised (float rangeStart, float rangeEnd, float hz);
float snapLpfValue (float rangeStart, float rangeEnd, float hz);

juce::String switchStringFromValue (bool value, int maximumLength);
juce::String modeStringFromValue (bool value, int maximumLength);
juce::String gainStringFromValue (float value, int maximumLength);
juce::String delayStringFromValue (float value, int maximumLength);
juce::String mixStringFromValue (float value, int maximumLength);
juce::String hpfStringFromValue (float value, int maximumLength);
juce::String lpfStringFromValue (float value, int maximumLength);

bool switchValueFromString (const juce::String& text);
float gainValueFromString (const juce::String& text);
float delayValueFromString (const juce::String& text);
float mixValueFromString (const juce::String& text);
float hpfValueFromString (const juce::String& text);
float lpfValueFromString (const juce::String& text);

// Lenient number reader shared by the text-to-value functions; unreadable text gives 0.
float parseParameterText (const juce::String& text);

// Filter state as the signal chain sees it (values in Hz).
bool isHpfActive (float hpfHz);
bool isLpfActive (float lpfHz);
float clampHpfCutoff (float hpfHz);
float clampLpfCutoff (float lpfHz, float sampleRate);
} // namespace nolSig::params
