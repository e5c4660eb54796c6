/*
 * Draws a vertical slider as a white disc on an invisible track, with a text box underneath.
 * computeGeometry is the single source of layout: paint, hitTest and the look-and-feel's thumb
 * radius and slider bounds all call it, so drawing, hit area and drag range stay in line. The disc
 * grows as a hover fade rises. The text shows the label normally and the formatted value while
 * pressed. After release, tick runs a small state machine: hold the value 1500 ms, fade it out
 * over 250 ms, swap back to the label, then fade that in over 250 ms. Hover fades and text phases
 * only advance when the owner calls tick with the clock's time.
 */
#include "IOVerticalSlider.h"

#include "Fonts.h"
#include "PaintHelpers.h"
#include "SliderValueText.h"

// Example with w 100, h 300, t 8, hover 0 and value 0.5 in 0..1. thumbRadius is 8 and
// reservedBottom is 240. columnX is 20 and trackTop is 24. bottomMargin is 24, so trackHeight is
// 216 − 24 = 192. The thumb centre is (50, 120), and the text box is 80×60 at (10, 216). Heights
// under 60 leave a zero-height track.
IOVerticalSlider::Geometry IOVerticalSlider::computeGeometry (int w, int h, int t, float hover, double value, double start, double end)
{
    Geometry geo {};
    geo.thumbRadius = juce::jmax (2, juce::roundToInt (0.75 * t) + 2);
    geo.reservedBottom = h - juce::jmin (h, 60);
    geo.columnX = (w - 60) / 2;
    geo.trackTop = juce::jmin (geo.reservedBottom, geo.thumbRadius + 16);

    const int bottomMargin = juce::jmax (geo.thumbRadius, t) + 16;
    const int available = geo.reservedBottom - geo.trackTop;
    geo.trackHeight = juce::jmax (0, available - juce::jmin (available, bottomMargin));
    geo.thumbDiameter = 1.5f * (float) t + 8.0f * hover;

    // An empty or reversed range gives proportion 0, which puts the thumb at the track's bottom.
    const double proportion = end > start ? juce::jlimit (0.0, 1.0, (value - start) / (end - start)) : 0.0;
    geo.thumbCentre = { (float) geo.columnX + 30.0f,
                        (float) geo.trackTop + (float) geo.trackHeight - (float) proportion * (float) geo.trackHeight };

    geo.textBox = { (w - 80) / 2, geo.reservedBottom - 16 + (juce::jmin (h, 60) - 60) / 2 - t, 80, 60 };
    return geo;
}

IOVerticalSlider::Geometry IOVerticalSlider::getGeometry() const
{
    return computeGeometry (getWidth(), getHeight(), thumbHeight, hover.amount, getValue(), getMinimum(), getMaximum());
}

int IOVerticalSlider::IoInteractionLnf::getSliderThumbRadius (juce::Slider& slider)
{
    if (auto* io = dynamic_cast<IOVerticalSlider*> (&slider))
        return io->getGeometry().thumbRadius;

    // Sliders of other types get half their thickness as the radius, capped at 12.
    return juce::jmin (12, slider.isHorizontal() ? slider.getHeight() / 2 : slider.getWidth() / 2);
}

juce::Slider::SliderLayout IOVerticalSlider::IoInteractionLnf::getSliderLayout (juce::Slider& slider)
{
    juce::Slider::SliderLayout layout;

    if (auto* io = dynamic_cast<IOVerticalSlider*> (&slider))
    {
        const auto geo = io->getGeometry();
        layout.sliderBounds = { geo.columnX, geo.trackTop, 60, geo.trackHeight };
    }
    else
    {
        layout.sliderBounds = slider.getLocalBounds();
    }

    return layout;
}

IOVerticalSlider::IOVerticalSlider (const juce::String& label)
    : labelText (label)
{
    if (&getLookAndFeel() != &lnf)
        setLookAndFeel (&lnf);

    setSliderStyle (juce::Slider::LinearVertical);
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    setWantsKeyboardFocus (false);
    setMouseDragSensitivity (normalDragPixels);
    setSliderSnapsToMousePosition (false);
    onValueChange = [this] { repaint(); };
}

// Clearing the look-and-feel here means the component holds no pointer to lnf once that member is
// destroyed.
IOVerticalSlider::~IOVerticalSlider()
{
    setLookAndFeel (nullptr);
}

void IOVerticalSlider::setThumbHeight (int pixels)
{
    thumbHeight = pixels;
    repaint();
}

// Comparing with hover.to stops repeated calls from restarting a fade. Stepping to now first makes
// the new fade start from the amount shown at this moment. A disabled slider always targets 0.
void IOVerticalSlider::setHoverTarget (bool wanted)
{
    const float target = wanted && isEnabled() ? 1.0f : 0.0f;

    if (target == hover.to)
        return;

    const auto now = clock.now();
    stepHover (now);
    hover.start (target, now);
}

void IOVerticalSlider::stepHover (juce::uint32 nowMs)
{
    if (hover.step (nowMs, 250, HoverFade::Curve::smoothstep))
        repaint();
}

// The pressed and idle phases do nothing here. pressed lasts until mouseUp switches to hold.
void IOVerticalSlider::tick (juce::uint32 nowMs)
{
    stepHover (nowMs);

    const auto elapsed = MillisecondClock::elapsed (nowMs, textPhaseStartMs);

    switch (textPhase)
    {
        case hold:
            if (elapsed >= 1500)
            {
                textPhase = fadingOut;
                textPhaseStartMs = nowMs;
            }
            break;

        case fadingOut:
        {
            // Example: 125 ms into fadingOut, d is 0.5 and the text is drawn at half alpha.
            const auto d = MillisecondClock::progress (nowMs, textPhaseStartMs, 250);
            textAlpha = 1.0f - d;

            if (d >= 1.0f)
            {
                showingValue = false;
                textPhase = fadingIn;
                textPhaseStartMs = nowMs;
            }

            repaint();
            break;
        }

        case fadingIn:
        {
            const auto d = MillisecondClock::progress (nowMs, textPhaseStartMs, 250);
            textAlpha = d;
            repaint();

            if (d >= 1.0f)
                textPhase = idle;

            break;
        }

        default:
            break;
    }
}

// The hit band is the 60-pixel column, stretched by the thumb radius above and below the track, so
// the disc's ends stay clickable at both extremes.
bool IOVerticalSlider::hitTest (int x, int y)
{
    const auto geo = getGeometry();
    const int bandTop = geo.trackTop - geo.thumbRadius;
    const int bandHeight = juce::jmax (0, geo.trackHeight + 2 * geo.thumbRadius);

    return x >= geo.columnX && x < geo.columnX + 60 && y >= bandTop && y < bandTop + bandHeight;
}

void IOVerticalSlider::mouseEnter (const juce::MouseEvent& e)
{
    juce::Slider::mouseEnter (e);
    setHoverTarget (true);
}

void IOVerticalSlider::mouseExit (const juce::MouseEvent& e)
{
    juce::Slider::mouseExit (e);

    // While the button is down, hover is kept even when the pointer leaves during a drag.
    if (! mouseIsDown)
        setHoverTarget (false);
}

void IOVerticalSlider::showValueWhilePressed()
{
    showingValue = true;
    textAlpha = 1.0f;
    textPhase = pressed;
    repaint();
}

void IOVerticalSlider::mouseDown (const juce::MouseEvent& e)
{
    mouseIsDown = true;
    setHoverTarget (true);
    // Sensitivity is set before Slider::mouseDown so the drag starts at the right speed. Shift
    // chooses the finer drag distance.
    setMouseDragSensitivity (e.mods.isShiftDown() ? fineDragPixels : normalDragPixels);
    juce::Slider::mouseDown (e);
    showValueWhilePressed();
}

void IOVerticalSlider::mouseDrag (const juce::MouseEvent& e)
{
    setMouseDragSensitivity (e.mods.isShiftDown() ? fineDragPixels : normalDragPixels);

    // A disabled slider still shows its value on drag but does not change it.
    if (isEnabled())
        juce::Slider::mouseDrag (e);

    showValueWhilePressed();
}

void IOVerticalSlider::mouseUp (const juce::MouseEvent& e)
{
    juce::Slider::mouseUp (e);
    mouseIsDown = false;
    // isMouseOver(true) counts child components, so releasing over the slider keeps the hover.
    setHoverTarget (isMouseOver (true));
    textPhase = hold;
    textPhaseStartMs = clock.now();
}

void IOVerticalSlider::enablementChanged()
{
    repaint();
    juce::Slider::enablementChanged();

    if (! isEnabled())
    {
        // Clearing mouseIsDown lets a later mouseExit drop the hover once the slider is enabled
        // again.
        mouseIsDown = false;
        setHoverTarget (false);
    }
}

juce::String IOVerticalSlider::getShownText()
{
    return showingValue ? formatSliderValueText (getTextFromValue (getValue())) : labelText;
}

void IOVerticalSlider::paint (juce::Graphics& g)
{
    const auto geo = getGeometry();
    const auto w = getWidth(), h = getHeight();
    const auto centre = geo.thumbCentre;
    const auto diameter = geo.thumbDiameter;
    const auto thumbTop = centre.y - diameter / 2.0f;
    const auto s = 0.45f * diameter, shadowWidth = 1.35f * diameter;
    // The two shadow ellipses are clipped at the thumb's centre line. Above it sits a faint one
    // (alpha 13) that fades upward; below it sits a darker one (alpha 102) that fades downward.
    // Both are drawn before the white disc covers their middle.
    const int splitY = juce::roundToInt (centre.y);

    {
        const juce::Rectangle<float> upper (centre.x - shadowWidth / 2.0f, thumbTop - 0.8f * s, shadowWidth, s);
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (0, 0, w, splitY);
        g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha ((juce::uint8) 13), centre.x, upper.getBottom(),
                                                 juce::Colours::transparentBlack, centre.x, upper.getY(), false));
        g.fillEllipse (upper);
    }

    {
        const juce::Rectangle<float> lower (centre.x - shadowWidth / 2.0f, thumbTop + diameter - 0.2f * s, shadowWidth, s);
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (0, splitY, w, h - splitY);
        g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha ((juce::uint8) 102), centre.x, lower.getY(),
                                                 juce::Colours::transparentBlack, centre.x, lower.getBottom(), false));
        g.fillEllipse (lower);
    }

    g.setColour (juce::Colours::white);
    g.fillEllipse (centre.x - diameter / 2.0f, centre.y - diameter / 2.0f, diameter, diameter);

    // textAlpha drives the tick fades. The 18-point Medium font has no fallback, so characters it
    // lacks are not drawn from a system font.
    g.setColour (juce::Colours::white.withAlpha (paintHelpers::alphaByte (textAlpha)));
    g.setFont (getMontserratMediumFont (18.0f));
    g.drawText (getShownText(), geo.textBox, juce::Justification::centred, false);
}
