#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's look-and-feel: draws rotary knobs by turning a pointer image (the cyan OD pointer, or the
// white knob when the slider's "knob_image" property is "pedals_white") and maps fonts to the embedded
// typefaces.
class PhatLookAndFeel : public juce::LookAndFeel_V4
{
public:
    PhatLookAndFeel();
    ~PhatLookAndFeel() override;

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

    // The image a slider is drawn with.
    const juce::Image& chooseKnobImage (const juce::Slider& slider) const;

    // Turn by `angle` about the image centre, scale to fit the area, centre it there.
    static juce::AffineTransform getKnobTransform (const juce::Image& image, juce::Rectangle<int> area, float angle);

private:
    juce::Image odKnobImage, whiteKnobImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PhatLookAndFeel)
};
