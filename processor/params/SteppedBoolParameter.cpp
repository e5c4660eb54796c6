/*
 * Implements the two-step bool parameter. setValue rounds every incoming value to 0 or 1 before
 * storing it atomically, and getText thresholds its argument at 0.5. When the attributes supply no
 * text functions, the parameter falls back to the framework bool's own on/off wording and reading.
 * The older-form constructor packs its arguments into attributes and delegates, so both forms
 * share one fallback path.
 */
#include "processor/params/SteppedBoolParameter.h"

namespace nolSig::params
{
namespace
{
float stepOf (float normalisedValue) noexcept
{
    // Example: 0.5 steps to 1 and 0.49 to 0; NaN steps to 0 because the comparison fails.
    return normalisedValue >= 0.5f ? 1.0f : 0.0f;
}

// The framework bool's default reading of typed text.
bool defaultBoolFromString (const juce::String& text)
{
    // Each word is compared in its translated form, so with a translation active the lowered text
    // must equal the translated word exactly. Otherwise any non-zero integer reading counts as on:
    // "2" is on, "abc" is off.
    const auto lower = text.toLowerCase();

    for (const auto* on : { "on", "yes", "true" })
        if (lower == TRANS (on))
            return true;

    for (const auto* off : { "off", "no", "false" })
        if (lower == TRANS (off))
            return false;

    return text.getIntValue() != 0;
}
} // namespace

SteppedBoolParameter::SteppedBoolParameter (const juce::ParameterID& parameterID,
                                            const juce::String& parameterName,
                                            bool defaultValue,
                                            const juce::AudioParameterBoolAttributes& attributes)
    : RangedAudioParameter (parameterID, parameterName, attributes.getAudioProcessorParameterWithIDAttributes())
    , value (defaultValue ? 1.0f : 0.0f)
    , valueDefault (defaultValue ? 1.0f : 0.0f)
    , stringFromBool (attributes.getStringFromValueFunction() != nullptr
                          ? attributes.getStringFromValueFunction()
                          : [] (bool v, int) { return v ? TRANS ("On") : TRANS ("Off"); })
    , boolFromString (attributes.getValueFromStringFunction() != nullptr ? attributes.getValueFromStringFunction()
                                                                         : defaultBoolFromString)
{
}

// An empty text-to-value function reaches the null check of the first constructor, which selects
// the default reading.
SteppedBoolParameter::SteppedBoolParameter (const juce::ParameterID& parameterID,
                                            const juce::String& parameterName,
                                            bool defaultValue,
                                            const juce::String& label,
                                            std::function<juce::String (bool, int)> stringFromBoolFunction,
                                            std::function<bool (const juce::String&)> boolFromStringFunction)
    : SteppedBoolParameter (parameterID,
                            parameterName,
                            defaultValue,
                            juce::AudioParameterBoolAttributes()
                                .withLabel (label)
                                .withStringFromValueFunction (std::move (stringFromBoolFunction))
                                .withValueFromStringFunction (std::move (boolFromStringFunction)))
{
}

float SteppedBoolParameter::getValue() const { return value.load(); }
// Every stored value is 0 or 1, so getValue never returns anything in between.
void SteppedBoolParameter::setValue (float newValue) { value.store (stepOf (newValue)); }
float SteppedBoolParameter::getDefaultValue() const { return valueDefault; }
int SteppedBoolParameter::getNumSteps() const { return 2; }
bool SteppedBoolParameter::isDiscrete() const { return true; }
bool SteppedBoolParameter::isBoolean() const { return true; }

juce::String SteppedBoolParameter::getText (float normalisedValue, int maximumLength) const
{
    // Thresholds the value passed in, not the stored one, so hosts can ask for the text of any
    // normalised position.
    return stringFromBool (normalisedValue >= 0.5f, maximumLength);
}

float SteppedBoolParameter::getValueForText (const juce::String& text) const
{
    return boolFromString (text) ? 1.0f : 0.0f;
}
} // namespace nolSig::params
