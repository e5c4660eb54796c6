/*
 * Draws the small white knob as a pale filled circle with a charcoal dot for its pointer, and
 * hands out one shared instance of that look-and-feel. The shared instance lives in a framework
 * singleton that is created by the first call to the getter and deleted at shutdown.
 * drawRotarySlider relies on getPointerAngle to turn the slider position into the dot's screen
 * angle.
 */
#include "NolSigWhiteSmallKnobVectorLNF.h"

#include "Palette.h"

namespace
{
// Made on first use rather than at load: the framework's colours do not exist while the module loads.
class SharedWhiteKnob : private juce::DeletedAtShutdown
{
public:
    // Clearing the instance pointer lets a later getInstance make a new object instead of
    // returning the deleted one.
    ~SharedWhiteKnob() override { clearSingletonInstance(); }

    NolSigWhiteSmallKnobVectorLNF lookAndFeel;

    // The false argument allows the singleton to be made again after it has been deleted.
    JUCE_DECLARE_SINGLETON (SharedWhiteKnob, false)
};

JUCE_IMPLEMENT_SINGLETON (SharedWhiteKnob)
} // namespace

NolSigWhiteSmallKnobVectorLNF& getSharedWhiteSmallKnobLookAndFeel() { return SharedWhiteKnob::getInstance()->lookAndFeel; }

float NolSigWhiteSmallKnobVectorLNF::getPointerAngle (float sliderPos, float rotaryStartAngle, float rotaryEndAngle)
{
    // Subtracting the range midpoint and a quarter turn puts the middle of the range at -pi/2,
    // which is straight up with y growing downwards. For example, with start 1.25pi and end
    // 2.75pi, position 0 gives -1.25pi, position 0.5 gives -0.5pi and position 1 gives 0.25pi.
    return rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle) - (rotaryStartAngle + rotaryEndAngle) / 2.0f - juce::MathConstants<float>::halfPi;
}

void NolSigWhiteSmallKnobVectorLNF::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                                      float rotaryStartAngle, float rotaryEndAngle, juce::Slider&)
{
    // The knob is a circle on the shorter side of the bounds, centred in them.
    const auto diameter = (float) juce::jmin (width, height);
    const auto cx = (float) x + (float) width / 2.0f, cy = (float) y + (float) height / 2.0f;
    const auto radius = diameter / 2.0f;

    g.setColour (juce::Colour (palette::paleGrey));
    g.fillEllipse (cx - radius, cy - radius, diameter, diameter);

    const auto angle = getPointerAngle (sliderPos, rotaryStartAngle, rotaryEndAngle);
    // The dot has an eighth of the knob's radius and sits at five eighths of it from the centre;
    // with radius 16 that is a dot of radius 2 centred 10 px out.
    const auto dotRadius = radius * 0.125f;
    const auto dx = cx + std::cos (angle) * 0.625f * radius, dy = cy + std::sin (angle) * 0.625f * radius;

    g.setColour (juce::Colour (palette::charcoal));
    g.fillEllipse (dx - dotRadius, dy - dotRadius, 2.0f * dotRadius, 2.0f * dotRadius);
}
