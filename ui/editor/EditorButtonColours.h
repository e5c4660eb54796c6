#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <utility>

// Fill and text colours of the editor's toggle buttons, and the limiter button's three-way cycle.

// Fill accent when on, charcoal when off; white text.
std::pair<juce::Colour, juce::Colour> getButtonStateColours (bool on);

// By limiter index: 1 safe, 2 aggressive, anything else off.
std::pair<juce::Colour, juce::Colour> getLimiterModeColours (int mode);

// Off -> Safe -> Aggro -> Off inside one host gesture; returns the new index.
int cycleChoiceParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId);
