#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace nolSig::params
{
// An on/off parameter that holds only its two steps: a host that sets 0.84 reads back 1, as it will after
// the state is saved and restored. The framework's bool parameter keeps the raw value it is given.
// Texts, steps and flags are those of juce::AudioParameterBool.
class SteppedBoolParameter final : public juce::RangedAudioParameter
{
public:
    SteppedBoolParameter (const juce::ParameterID& parameterID,
                          const juce::String& parameterName,
                          bool defaultValue,
                          const juce::AudioParameterBoolAttributes& attributes = {});

    // The framework bool's older form: a label, a value-to-text function and an optional text-to-value one.
    SteppedBoolParameter (const juce::ParameterID& parameterID,
                          const juce::String& parameterName,
                          bool defaultValue,
                          const juce::String& label,
                          std::function<juce::String (bool, int)> stringFromBool,
                          std::function<bool (const juce::String&)> boolFromString = nullptr);

    bool get() const noexcept { return value.load() >= 0.5f; }

    const juce::NormalisableRange<float>& getNormalisableRange() const override { return range; }

private:
    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    int getNumSteps() const override;
    bool isDiscrete() const override;
    bool isBoolean() const override;
    juce::String getText (float normalisedValue, int maximumLength) const override;
    float getValueForText (const juce::String& text) const override;

    const juce::NormalisableRange<float> range { 0.0f, 1.0f, 1.0f };
    std::atomic<float> value;
    const float valueDefault;
    const std::function<juce::String (bool, int)> stringFromBool;
    const std::function<bool (const juce::String&)> boolFromString;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SteppedBoolParameter)
};
} // namespace nolSig::params
