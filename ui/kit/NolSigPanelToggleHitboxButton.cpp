#include "NolSigPanelToggleHitboxButton.h"

NolSigPanelToggleHitboxButton::NolSigPanelToggleHitboxButton (const juce::String& name)
    : juce::TextButton (name)
{
}

void NolSigPanelToggleHitboxButton::mouseEnter (const juce::MouseEvent& e)
{
    juce::TextButton::mouseEnter (e);
    setHoverTarget (1.0f);
}

void NolSigPanelToggleHitboxButton::mouseExit (const juce::MouseEvent& e)
{
    juce::TextButton::mouseExit (e);
    setHoverTarget (0.0f);
}

void NolSigPanelToggleHitboxButton::mouseDown (const juce::MouseEvent& e)
{
    juce::TextButton::mouseDown (e);
    setHoverTarget (1.0f);
}

void NolSigPanelToggleHitboxButton::mouseUp (const juce::MouseEvent& e) { juce::TextButton::mouseUp (e); }

void NolSigPanelToggleHitboxButton::setHoverTarget (float target)
{
    hoverFrom = hoverAmount;
    hoverTo = juce::jlimit (0.0f, 1.0f, target);
    hoverStartMs = clock.now();
    hoverAnimating = true;
}

void NolSigPanelToggleHitboxButton::tick (juce::uint32 nowMs)
{
    if (! hoverAnimating)
        return;

    const auto t = MillisecondClock::progress (nowMs, hoverStartMs, 250);
    hoverAmount = hoverFrom + (hoverTo - hoverFrom) * MillisecondClock::smoothstep (t);

    if (t >= 1.0f)
    {
        hoverAmount = hoverTo;
        hoverAnimating = false;
    }

    repaint();
}
