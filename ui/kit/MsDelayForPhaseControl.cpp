/*
 * Edits a delay value that lives elsewhere, through four callbacks. Drag, wheel, double-click and
 * Alt-click change the local `value`. applyValue quantises each new value and sends it through
 * setValue only when it moved, and every edit sits inside one beginGesture/endGesture pair. tick
 * is called from outside with a millisecond time. It runs the hover fade, closes a wheel gesture
 * after a quiet spell and, while idle, re-reads getValue every 33 ms so that outside changes show.
 */
#include "MsDelayForPhaseControl.h"

#include "Fonts.h"
#include "Palette.h"

namespace
{
// Tolerance for comparing quantised values, far below one 0.01 ms step.
constexpr float sameValue = 0.000001f;
} // namespace

MsDelayForPhaseControl::MsDelayForPhaseControl()
{
    setOpaque (false);
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
}

MsDelayForPhaseControl::~MsDelayForPhaseControl()
{
    clearCallbacks();
}

float MsDelayForPhaseControl::quantise (float ms)
{
    // E.g. 1.234 becomes 123.4, rounds to 123 and gives 1.23; 7 is clamped to 6.
    const auto q = std::round (juce::jlimit (0.0f, maxMs, ms) * 100.0f) * 0.01f;

    // NaN fails the clamp's comparisons and comes through; -0 would print as "-0.00".
    return std::isfinite (q) && q != 0.0f ? q : 0.0f;
}

void MsDelayForPhaseControl::callBegin()
{
    if (beginGesture != nullptr)
        beginGesture();
}

void MsDelayForPhaseControl::callEnd()
{
    if (endGesture != nullptr)
        endGesture();
}

void MsDelayForPhaseControl::setCallbacks (std::function<float()> newGetValue, std::function<void (float)> newSetValue,
                                           std::function<void()> newBeginGesture, std::function<void()> newEndGesture)
{
    // Clearing first ends any open drag or wheel gesture through the old endGesture before it is
    // replaced.
    clearCallbacks();
    getValue = std::move (newGetValue);
    setValue = std::move (newSetValue);
    beginGesture = std::move (newBeginGesture);
    endGesture = std::move (newEndGesture);

    if (getValue != nullptr)
        value = quantise (getValue());

    repaint();
}

void MsDelayForPhaseControl::clearCallbacks()
{
    // Only an open gesture gets an end call, so begin and end stay paired.
    if (dragging || wheelGestureActive)
        callEnd();

    getValue = nullptr;
    setValue = nullptr;
    beginGesture = nullptr;
    endGesture = nullptr;
    dragging = false;
    wheelGestureActive = false;
    hover.animating = false;
}

void MsDelayForPhaseControl::applyValue (float newValue)
{
    const auto q = quantise (newValue);

    // A value that did not move sends nothing.
    if (std::abs (q - value) <= sameValue)
        return;

    value = q;

    if (setValue != nullptr)
        setValue (q);

    repaint();
}

void MsDelayForPhaseControl::startHover (float target)
{
    hover.start (target, clock.now());
}

void MsDelayForPhaseControl::closeWheelGesture()
{
    wheelGestureActive = false;
    callEnd();
}

void MsDelayForPhaseControl::mouseEnter (const juce::MouseEvent&) { startHover (1.0f); }
void MsDelayForPhaseControl::mouseExit (const juce::MouseEvent&) { startHover (0.0f); }

void MsDelayForPhaseControl::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    // A click closes an open wheel gesture first, so the two gestures never overlap.
    if (wheelGestureActive)
        closeWheelGesture();

    // Re-reads the source so that a drag starts from the current value rather than a stale one.
    if (getValue != nullptr)
        value = quantise (getValue());

    if (e.mods.isAltDown())
    {
        if (setValue == nullptr)
            return;

        // When the value is already zero, the Alt-click only refreshes the display and opens no
        // gesture.
        if (std::abs (value) > sameValue)
        {
            callBegin();
            applyValue (0.0f);
            callEnd();
        }
        else
        {
            value = 0.0f;
            repaint();
        }

        return;
    }

    dragStartValue = value;
    dragStartY = e.getPosition().y;
    // Shift is read once, at mouse down, and sets the resolution for the whole drag.
    dragPixelsPerRange = e.mods.isShiftDown() ? finePixelsPerRange : normalPixelsPerRange;
    dragging = true;
    callBegin();
    repaint();
}

void MsDelayForPhaseControl::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging)
        return;

    // Upward travel is positive because screen y grows downwards, e.g. 75 px up from 1.00 at 750
    // px per range adds 75 × 6 / 750 = 0.6, giving 1.60.
    const auto travel = (float) (dragStartY - e.getPosition().y);
    applyValue (quantise (travel * (maxMs / (float) dragPixelsPerRange) + dragStartValue));
}

void MsDelayForPhaseControl::mouseUp (const juce::MouseEvent&)
{
    if (! dragging)
        return;

    dragging = false;

    // Sends the final value once more on release, even when it did not change.
    if (setValue != nullptr)
        setValue (quantise (value));

    callEnd();
    repaint();
}

void MsDelayForPhaseControl::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (setValue == nullptr || dragging || wheel.deltaY == 0.0f)
        return;

    // Only the sign of deltaY counts; a large delta still moves one notch.
    double direction = wheel.deltaY > 0.0f ? 1.0 : -1.0;

    if (wheel.isReversed)
        direction = -direction;

    if (! wheelGestureActive)
    {
        wheelGestureActive = true;
        wheelValue = getValue != nullptr ? quantise (getValue()) : value;
        wheelStepsPerRange = e.mods.isShiftDown() ? finePixelsPerRange : normalPixelsPerRange;
        callBegin();
    }

    lastWheelMs = clock.now();
    // At 750 steps per range, each notch adds 0.008 ms, which quantises to a whole 0.01 step (1.00
    // becomes 1.008, shown as 1.01). At 6000 steps per range, each notch adds 0.001, so about ten
    // notches move one step.
    wheelValue = juce::jlimit (0.0, (double) maxMs, wheelValue + ((double) maxMs / wheelStepsPerRange) * direction);

    const auto v = quantise ((float) wheelValue);

    // At the normal resolution each notch moves one whole step; the fine one keeps its unrounded sum.
    if (wheelStepsPerRange == normalPixelsPerRange)
        wheelValue = v;

    applyValue (v);
}

void MsDelayForPhaseControl::mouseDoubleClick (const juce::MouseEvent&)
{
    if (setValue == nullptr)
        return;

    // A double-click during a drag or wheel gesture joins that gesture instead of opening a nested
    // begin/end pair.
    const bool inGesture = dragging || wheelGestureActive;

    if (! inGesture)
        callBegin();

    applyValue (0.0f);
    // Resets the gesture anchors, so further drag or wheel movement counts from 0.
    dragStartValue = 0.0f;
    wheelValue = 0.0;

    if (! inGesture)
        callEnd();
}

void MsDelayForPhaseControl::tick (juce::uint32 nowMs)
{
    if (hover.step (nowMs, 250, HoverFade::Curve::smoothstep))
        repaint();

    // A wheel gesture ends once 250 ms pass without a notch.
    if (wheelGestureActive && MillisecondClock::elapsed (nowMs, lastWheelMs) > (juce::uint32) wheelGestureTimeoutMs)
        closeWheelGesture();

    // Polls only when no gesture is open and at most every 33 ms, so an outside change cannot
    // fight the user's edit.
    if (! dragging && ! wheelGestureActive && getValue != nullptr && MillisecondClock::elapsed (nowMs, lastPollMs) >= 33)
    {
        lastPollMs = nowMs;
        const auto v = quantise (getValue());

        if (std::abs (v - value) > 0.0005f)
        {
            value = v;
            repaint();
        }
    }
}

juce::String MsDelayForPhaseControl::getDisplayedText() const
{
    // A value that rounds to zero prints as "0.00ms", never with a minus sign.
    const auto shown = std::round (value * 100.0f) / 100.0f;
    return juce::String (std::abs (shown) <= sameValue ? 0.0f : shown, 2) + "ms";
}

juce::Colour MsDelayForPhaseControl::getFillColour() const
{
    if (dragging)
        return juce::Colour (palette::slate);

    const auto amount = juce::jlimit (0.0f, 1.0f, hover.amount);
    // At zero, the fill runs from charcoal to slate with hover; otherwise from pale grey to white.
    const bool atZero = std::abs (std::round (value * 100.0f) / 100.0f) <= sameValue;

    return atZero ? juce::Colour (palette::charcoal).interpolatedWith (juce::Colour (palette::slate), amount)
                  : juce::Colour (palette::paleGrey).interpolatedWith (juce::Colours::white, amount);
}

juce::Colour MsDelayForPhaseControl::getTextColour() const
{
    const bool atZero = std::abs (std::round (value * 100.0f) / 100.0f) <= sameValue;
    // White text sits on the dark fills (dragging or zero) and black text on the light ones.
    return dragging || atZero ? juce::Colours::white : juce::Colours::black;
}

void MsDelayForPhaseControl::paint (juce::Graphics& g)
{
    g.setColour (getFillColour());
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 12.0f);

    g.setColour (getTextColour());
    g.setFont (getMontserratMediumFont (15.0f));
    g.drawText (getDisplayedText(), getLocalBounds(), juce::Justification::centred, false);
}
