/*
 * Fades a hover amount toward 1 or 0 as the mouse enters, presses and leaves. tick must be called
 * regularly to advance the fade over 250 ms and to repaint while the amount changes.
 */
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
    // Pressing sets the target to 1 again, so a press reached without an enter still lights the
    // button.
    juce::TextButton::mouseDown (e);
    setHoverTarget (1.0f);
}

void NolSigPanelToggleHitboxButton::mouseUp (const juce::MouseEvent& e) { juce::TextButton::mouseUp (e); }

void NolSigPanelToggleHitboxButton::setHoverTarget (float target)
{
    hover.start (target, clock.now());
}

void NolSigPanelToggleHitboxButton::tick (juce::uint32 nowMs)
{
    // Repaints only when the step reports that the amount moved.
    if (hover.step (nowMs, 250, HoverFade::Curve::smoothstep))
        repaint();
}
