#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A small pale knob with a dark dot as its pointer. The rotary range is laid out symmetrically about
// straight up: the middle of the range points up.
class NolSigWhiteSmallKnobVectorLNF : public juce::LookAndFeel_V4
{
public:
    NolSigWhiteSmallKnobVectorLNF() = default;
    ~NolSigWhiteSmallKnobVectorLNF() override = default;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

    // Screen angle of the pointer (0 points right, y grows downwards).
    static float getPointerAngle (float sliderPos, float rotaryStartAngle, float rotaryEndAngle);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NolSigWhiteSmallKnobVectorLNF)
};

// The process-wide instance, made on first use (message thread) and released when the framework shuts
// down, after the editors that use it.
NolSigWhiteSmallKnobVectorLNF& getSharedWhiteSmallKnobLookAndFeel();
