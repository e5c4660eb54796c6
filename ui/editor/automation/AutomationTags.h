#pragma once

#include "processor/platform/PhysicalKeyState.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Tags controls with the parameter they drive, so that an AAX host's automation click on a control can be
// answered with that parameter. Outside the AAX wrapper nothing is tagged.
namespace nolAaxAutomation
{
// The component property that holds a control's parameter index (int).
const juce::Identifier& parameterProperty();

// An automation click: Ctrl and a Windows key down, Shift up, no right or middle button (Alt does not matter).
bool isAutomationClick (const nolSig::platform::PhysicalKeyState& state) noexcept;

// The same rule on the keys held down right now.
bool getAutomationClickModifiers();

void tagComponentWithParameter (juce::Component& component, juce::AudioProcessorValueTreeState& state,
                                const juce::String& parameterId);

std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>
attachSliderToParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                         juce::Slider& slider);

std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>
attachButtonToParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                         juce::Button& button);
} // namespace nolAaxAutomation
