// How the editor's controls reach the processor: knob reset values, the delay box's callbacks, the small
// knobs' value overlays and the saturation sliders.

#include "ControlBindings.h"

#include "processor/params/ParameterIds.h"
#include "ui/editor/automation/AutomationTags.h"
#include "ui/kit/NolSigWhiteSmallKnobVectorLNF.h"

#include <cmath>

namespace ParamIds = nolSig::ParamIds;

namespace
{
// Shared upper end of every saturation slider. The 0.01 step matches the two decimals in the
// slider's text.
constexpr double saturationMaximum = 20.0;
constexpr double saturationStep = 0.01;
// Delay writes are clamped to 0..6 ms before they are normalized, so a value of 7.5 is written as
// 6.
constexpr float maximumDelayMs = 6.0f;

// A suffix only when the parameter's own text lacks the unit, so that a value reads "250 Hz", not "250 HzHz".
juce::String unitSuffixFor (const juce::RangedAudioParameter* parameter, const juce::String& unit)
{
    // Without a parameter the unit is always added.
    if (parameter == nullptr)
        return unit;

    // Samples the text at the default, the middle and the top. The first non-empty sample that
    // lacks the unit and is not "off" decides: "250" returns "Hz", while "250 Hz" at all three
    // samples returns nothing.
    for (float v : { parameter->getDefaultValue(), 0.5f, 1.0f })
    {
        const auto text = parameter->getText (v, 64).trim();

        if (text.isNotEmpty() && ! text.endsWithIgnoreCase (unit) && ! text.equalsIgnoreCase ("off"))
            return unit;
    }

    return {};
}
} // namespace

namespace nolControlBindings
{
// Fixed settings shared by the small knobs and the saturation sliders.
void styleSmallKnob (InteractiveSlider& knob, float valueFontHeight)
{
    knob.setWantsKeyboardFocus (false);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    knob.getProperties().set ("knob_type", "white");
    knob.valueFontHeight = valueFontHeight;
    knob.setLookAndFeel (&getSharedWhiteSmallKnobLookAndFeel());
    knob.setColour (juce::Slider::textBoxTextColourId, juce::Colours::black);
}

void setKnobDefaultReturn (juce::AudioProcessorValueTreeState& state, InteractiveSlider& knob, const char* parameterId)
{
    // The knob's current value stays the return value when the id names no parameter.
    double value = knob.getValue();

    // The normalized default is converted to real units because the slider works in the
    // parameter's real range. Alt with a double-click returns to it.
    if (auto* parameter = state.getParameter (parameterId))
        value = parameter->convertFrom0to1 (parameter->getDefaultValue());

    knob.setDoubleClickReturnValue (true, value, juce::ModifierKeys::altModifier);
}

std::unique_ptr<SliderAttachment> bindSmallKnob (juce::AudioProcessorValueTreeState& state, juce::Component& panel,
                                                 InteractiveSlider& knob, SmallKnobTextOverlay& overlay,
                                                 const char* parameterId, const juce::String& labelText, int valueMode)
{
    styleSmallKnob (knob, 16.0f);
    auto attachment = nolAaxAutomation::attachSliderToParameter (state, parameterId, knob);
    setKnobDefaultReturn (state, knob, parameterId);
    // valueMode 1 uses "%"; any other mode uses "Hz".
    knob.setTextValueSuffix (unitSuffixFor (state.getParameter (parameterId), valueMode == 1 ? "%" : "Hz"));
    panel.addAndMakeVisible (knob);

    overlay.labelText = labelText;
    overlay.valueMode = valueMode;
    panel.addAndMakeVisible (overlay);
    overlay.slider = &knob;
    return attachment;
}

void bindSmallKnobDrags (std::initializer_list<std::pair<InteractiveSlider*, SmallKnobTextOverlay*>> pairs)
{
    for (const auto& pair : pairs)
    {
        // Not a structured binding: C++17 lambdas cannot capture those (clang refuses).
        auto* knob = pair.first;
        auto* overlay = pair.second;
        // The overlays are captured as raw pointers and must outlive the knob callbacks. These
        // assignments replace any earlier handlers.
        knob->onDragStart = [overlay] { overlay->dragStarted(); };
        knob->onValueChange = [overlay] { overlay->valueChanged(); };
        knob->onDragEnd = [overlay] { overlay->dragEnded (juce::Time::getMillisecondCounter()); };
    }
}

void bindDelayBox (juce::AudioProcessorValueTreeState& state, MsDelayForPhaseControl& delayBox)
{
    // The parameter is looked up on every call. The state is captured by reference, so it must
    // outlive the delay box's callbacks.
    auto lookUp = [&state] { return state.getParameter (ParamIds::msDelayForPhase); };

    delayBox.setCallbacks (
        [lookUp] {
            auto* p = lookUp();
            // A missing parameter reads as 0 ms.
            return p != nullptr ? p->convertFrom0to1 (p->getValue()) : 0.0f;
        },
        [lookUp] (float ms) {
            if (auto* p = lookUp())
                p->setValueNotifyingHost (p->convertTo0to1 (juce::jlimit (0.0f, maximumDelayMs, ms)));
        },
        [lookUp] {
            if (auto* p = lookUp())
                p->beginChangeGesture();
        },
        [lookUp] {
            if (auto* p = lookUp())
                p->endChangeGesture();
        });
}

// The range runs from minimum to 20, and values show as text such as "1.50x".
void setUpSaturationSlider (juce::Component& panel, InteractiveSlider& slider, double minimum, float initial,
                            double defaultValue, std::function<void (float)> setScale)
{
    styleSmallKnob (slider, 14.0f);
    slider.setAlwaysShowValue (true);
    slider.setRange (minimum, saturationMaximum, saturationStep);
    slider.textFromValueFunction = [] (double v) { return juce::String (v, 2) + "x"; };
    // dontSendNotification keeps the initial value from firing any value-change handler.
    slider.setValue (initial, juce::dontSendNotification);
    slider.setDoubleClickReturnValue (true, defaultValue, juce::ModifierKeys::altModifier);

    // Tuning only: no host gesture, no undo, not saved.
    slider.onValueChange = [&slider, setScale = std::move (setScale), minimum] {
        const auto v = (float) slider.getValue();

        // Non-finite values are dropped; all others are clamped to the range before setScale sees
        // them.
        if (std::isfinite (v))
            setScale (juce::jlimit ((float) minimum, (float) saturationMaximum, v));
    };

    panel.addAndMakeVisible (slider);
}
} // namespace nolControlBindings
