/*
 * Animates an overlay's own alpha from tick calls. flash, fadeIn and fadeOut set up the mode,
 * durations, target alpha and phase. Each tick interpolates the alpha between them, then switches
 * phase, repeats the flash or hides the overlay. The overlay never catches mouse clicks.
 */
#include "EphemeralOverlay.h"

EphemeralOverlay::EphemeralOverlay()
{
    setInterceptsMouseClicks (false, false);
    setVisible (false);
    setAlpha (0.0f);
}

void EphemeralOverlay::applyAlpha (float alpha)
{
    // Alpha is rounded to steps of 1/255; for example, 0.25 becomes 64/255.
    setAlpha ((float) juce::jlimit (0, 255, juce::roundToInt (255.0f * alpha)) / 255.0f);
}

void EphemeralOverlay::flash (int newFadeInMs, int newFadeOutMs, float newPeakAlpha, int newRepeats)
{
    mode = flashMode;
    // Durations are at least 1 ms, and repeats at least 1.
    fadeInMs = juce::jmax (1, newFadeInMs);
    fadeOutMs = juce::jmax (1, newFadeOutMs);
    peakAlpha = juce::jlimit (0.0f, 1.0f, newPeakAlpha);
    repeats = juce::jmax (1, newRepeats);
    phase = 0;
    phaseStartMs = clock.now();
    startAlpha = 0.0f;
    setAlpha (0.0f);
    setVisible (true);
    // Brings the overlay above its siblings without taking keyboard focus.
    toFront (false);
    repaint();
}

void EphemeralOverlay::fadeIn (float targetAlpha)
{
    mode = fadeInMode;
    fadeInMs = 250;
    fadeOutMs = 1;
    peakAlpha = juce::jlimit (0.0f, 1.0f, targetAlpha);
    phase = 0;
    repeats = 1;
    phaseStartMs = clock.now();
    startAlpha = 0.0f;
    setAlpha (0.0f);
    setVisible (true);
    repaint();
}

void EphemeralOverlay::fadeOut()
{
    // An overlay that is already hidden and transparent stays as it is.
    if (! isVisible() && getAlpha() <= 0.001f)
        return;

    mode = fadeOutMode;
    fadeInMs = 1;
    fadeOutMs = 250;
    peakAlpha = 0.0f;
    repeats = 1;
    // The fade starts directly in the falling phase, from the current alpha down to zero over 250
    // ms.
    phase = 1;
    phaseStartMs = clock.now();
    startAlpha = getAlpha();
    setVisible (true);
    repaint();
}

void EphemeralOverlay::tick (juce::uint32 nowMs)
{
    if (! isVisible() && getAlpha() <= 0.001f)
        return;

    if (phase == 0)
    {
        const auto c = MillisecondClock::progress (nowMs, phaseStartMs, fadeInMs);
        applyAlpha (startAlpha + (peakAlpha - startAlpha) * c);

        if (c >= 1.0f)
        {
            if (mode == flashMode)
            {
                startAlpha = peakAlpha;
                phase = 1;
                phaseStartMs = nowMs;
            }
            else if (mode == fadeInMode)
            {
                // A fade-in stays in phase 0 and keeps reapplying peakAlpha on each later tick.
                applyAlpha (peakAlpha);
            }
        }
    }
    else
    {
        const auto c = MillisecondClock::progress (nowMs, phaseStartMs, fadeOutMs);
        applyAlpha ((1.0f - c) * startAlpha);

        if (c >= 1.0f)
        {
            // Only a flash counts its repeats. With repeats 2, it rises, falls, rises again and
            // falls, and then hides with repeats at 0.
            if (mode == flashMode && --repeats > 0)
            {
                startAlpha = 0.0f;
                phase = 0;
                phaseStartMs = nowMs;
                setAlpha (0.0f);
                setVisible (true);
            }
            else
            {
                repeats = juce::jmax (0, repeats);
                setAlpha (0.0f);
                setVisible (false);
            }
        }
    }

    repaint();
}

void EphemeralOverlay::paint (juce::Graphics& g)
{
    g.setColour (colour);
    g.fillPath (paintHelpers::makeRoundedShape (getLocalBounds().toFloat(), cornerRadius, roundedCorners));
}
