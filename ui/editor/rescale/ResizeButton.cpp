/*
 * Draws the size button's expand icon and fades its brightness toward full while the menu is open,
 * the pointer is over it or it is held, and back toward rest otherwise. Each mouse handler and
 * each paint re-checks the target. A change restarts a 16 ms timer that moves the highlight from
 * its present value over highlightFadeMs and stops once that time has passed. The handlers also
 * keep a drag or release that began elsewhere from ending in a click.
 */
#include "ResizeButton.h"

namespace nolRescale
{
namespace
{
constexpr int fadeIntervalMs = 16;
constexpr float iconMargin = 6.0f;
constexpr float iconOutset = 0.875f;
constexpr float strokeWidth = 1.75f;
constexpr float restAlpha = 0.72f;
} // namespace

ResizeButton::ResizeButton()
    : juce::Button ("Interface size")
{
    // Two corner brackets with their diagonals in a 24 x 24 box.
    icon.startNewSubPath (4.0f, 10.0f);
    icon.lineTo (4.0f, 4.0f);
    icon.lineTo (10.0f, 4.0f);
    icon.startNewSubPath (4.0f, 4.0f);
    icon.lineTo (10.0f, 10.0f);
    icon.startNewSubPath (20.0f, 14.0f);
    icon.lineTo (20.0f, 20.0f);
    icon.lineTo (14.0f, 20.0f);
    icon.startNewSubPath (20.0f, 20.0f);
    icon.lineTo (14.0f, 14.0f);
}

ResizeButton::~ResizeButton() { stopTimer(); }

void ResizeButton::updateHighlightTarget()
{
    const float target = (menuOpen || isMouseOver (true) || isDown()) ? 1.0f : 0.0f;

    // An unchanged target returns early, so repeated paints and mouse events don't restart a
    // running fade and reset its start time.
    if (juce::approximatelyEqual (target, highlightTarget))
        return;

    // Sampling the highlight before moving the start lets a reversed fade carry on from its
    // present value, e.g. from 0.4 back down to 0, instead of jumping.
    updateHighlight();
    highlightStart = highlight;
    highlightTarget = target;
    highlightStartTime = juce::Time::getMillisecondCounterHiRes();
    startTimer (fadeIntervalMs);
}

void ResizeButton::updateHighlight()
{
    // The fraction of highlightFadeMs elapsed, clamped to 0..1; 125 ms into a fade from 0 to 1
    // gives 0.5.
    const auto t = juce::jlimit (0.0, 1.0,
                                 (juce::Time::getMillisecondCounterHiRes() - highlightStartTime) / highlightFadeMs);
    highlight = highlightStart + (highlightTarget - highlightStart) * (float) t;
}

void ResizeButton::timerCallback()
{
    updateHighlight();
    repaint();

    // Because t is clamped, the last callback has already set the highlight exactly to its target.
    if (juce::Time::getMillisecondCounterHiRes() - highlightStartTime >= highlightFadeMs)
        stopTimer();
}

void ResizeButton::mouseEnter (const juce::MouseEvent& event)
{
    juce::Button::mouseEnter (event);
    updateHighlightTarget();
}

void ResizeButton::mouseExit (const juce::MouseEvent& event)
{
    juce::Button::mouseExit (event);
    updateHighlightTarget();
}

void ResizeButton::mouseDown (const juce::MouseEvent& event)
{
    // Marks that the press began on this button; mouseDrag and mouseUp only pass events on to
    // juce::Button when it is set.
    pressedHere = true;
    juce::Button::mouseDown (event);
    updateHighlightTarget();
}

void ResizeButton::mouseDrag (const juce::MouseEvent& event)
{
    if (pressedHere)
        juce::Button::mouseDrag (event);

    updateHighlightTarget();
}

void ResizeButton::mouseUp (const juce::MouseEvent& event)
{
    // Only a press made on the button itself can end in a click.
    if (std::exchange (pressedHere, false))
        juce::Button::mouseUp (event);
    else
        setState (isMouseOver (true) ? juce::Button::buttonOver : juce::Button::buttonNormal);

    updateHighlightTarget();
}

void ResizeButton::paintButton (juce::Graphics& g, bool, bool)
{
    // Re-checking here picks up a change to menuOpen, which is set from outside, on the next
    // repaint.
    updateHighlightTarget();
    updateHighlight();

    // The icon gets the bounds less a 6 px margin on each side, clamped at zero; a 24 x 24 button
    // gives a 12 x 12 area.
    const juce::Rectangle<float> area (iconMargin, iconMargin, juce::jmax (0.0f, (float) getWidth() - 2 * iconMargin),
                                       juce::jmax (0.0f, (float) getHeight() - 2 * iconMargin));

    if (area.isEmpty())
        return;

    // The outset equals half of strokeWidth (1.75 / 2), so the stroke, which is centred on the
    // path, stays inside the fitted area.
    const auto iconBounds = icon.getBounds().expanded (iconOutset);
    const auto placement = juce::RectanglePlacement (juce::RectanglePlacement::centred)
                               .getTransformToFit (iconBounds, area);

    // Alpha runs from restAlpha at highlight 0 to 1 at highlight 1; at 0.5 it is 0.86.
    g.setColour (juce::Colours::white.withAlpha (restAlpha + (1.0f - restAlpha) * highlight));
    g.strokePath (icon, juce::PathStrokeType (strokeWidth), placement);
}
} // namespace nolRescale
