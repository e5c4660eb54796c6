#pragma once

#include "ui/kit/InteractiveSlider.h"
#include "ui/kit/MsDelayForPhaseControl.h"
#include "ui/kit/SmallKnobTextOverlay.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

// How the editor's controls reach the processor: knob styles and reset values, the small knobs with their
// value overlays, the delay box's callbacks and the saturation sliders.
namespace nolControlBindings
{
using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;

void styleSmallKnob (InteractiveSlider&, float valueFontHeight);
// A double-click or an Alt-click returns the knob to its parameter's default.
void setKnobDefaultReturn (juce::AudioProcessorValueTreeState&, InteractiveSlider&, const char* parameterId);

// A small knob of the settings panel with the overlay under it showing its label or value.
std::unique_ptr<SliderAttachment> bindSmallKnob (juce::AudioProcessorValueTreeState&, juce::Component& panel,
                                                 InteractiveSlider&, SmallKnobTextOverlay&, const char* parameterId,
                                                 const juce::String& labelText, int valueMode);
// The overlays follow their knobs' drags.
void bindSmallKnobDrags (std::initializer_list<std::pair<InteractiveSlider*, SmallKnobTextOverlay*>>);

void bindDelayBox (juce::AudioProcessorValueTreeState&, MsDelayForPhaseControl&);

// A tuning slider of the saturation panel: no host gesture, no undo, not saved.
void setUpSaturationSlider (juce::Component& panel, InteractiveSlider&, double minimum, float initial,
                            double defaultValue, std::function<void (float)> setScale);
} // namespace nolControlBindings
