/*
 * Runs the overlay's state machine. dragStarted shows the value at full alpha, valueChanged
 * refreshes it only while dragging, and dragEnded stamps the release time. Repeated tick calls,
 * given times from the same millisecond clock, start the fade 1500 ms after release and end in
 * idle. paint cross-fades the label against valueAlpha.
 */
#include "SmallKnobTextOverlay.h"

#include "Fonts.h"
#include "MillisecondClock.h"

SmallKnobTextOverlay::SmallKnobTextOverlay()
{
    setOpaque (false);
    setInterceptsMouseClicks (false, false);
}

void SmallKnobTextOverlay::dragStarted()
{
    // From any state, including a fade, the overlay jumps back to a fully shown value.
    state = dragging;
    valueAlpha = 1.0f;
    valueText = getValueText();
    repaint();
}

void SmallKnobTextOverlay::valueChanged()
{
    if (state != dragging)
        return;

    valueText = getValueText();
    repaint();
}

void SmallKnobTextOverlay::dragEnded (juce::uint32 nowMs)
{
    if (state != dragging)
        return;

    releasedMs = nowMs;
    state = released;
    valueText = getValueText();
    valueAlpha = 1.0f;
    repaint();
}

void SmallKnobTextOverlay::tick (juce::uint32 nowMs)
{
    if (state == released)
    {
        if (MillisecondClock::elapsed (nowMs, releasedMs) < 1500)
            return;

        // The fade starts from whatever alpha is currently shown.
        fadeFromAlpha = valueAlpha;
        state = fading;
        fadeStartMs = nowMs;
    }

    if (state != fading)
        return;

    const auto d = MillisecondClock::progress (nowMs, fadeStartMs, 250);
    valueAlpha = fadeFromAlpha * (1.0f - d);

    // Once progress reaches 1, the alpha is pinned to 0 and the state returns to idle.
    if (d >= 1.0f)
    {
        state = idle;
        valueAlpha = 0.0f;
    }

    repaint();
}

juce::String SmallKnobTextOverlay::getValueText() const
{
    if (slider == nullptr)
        return {};

    const auto v = slider->getValue();
    const auto n = juce::roundToInt (v);

    // In mode 1, 42.6 shows as '43%'. Otherwise the slider's own text gains 'hz' unless it already
    // ends in it in any case, and 'off' in any case becomes 'OFF'.
    if (valueMode == 1)
        return juce::String (n) + "%";

    if (slider->textFromValueFunction != nullptr)
    {
        const auto t = slider->textFromValueFunction (v).trim();

        if (t.equalsIgnoreCase ("off"))
            return "OFF";

        return t.endsWithIgnoreCase ("hz") ? t : t + "hz";
    }

    return juce::String (n) + "hz";
}

void SmallKnobTextOverlay::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::white);
    g.setFont (getMontserratMediumFont (16.0f));

    // The label takes the opacity the value leaves, so the label returns as the value fades.
    const auto labelOpacity = juce::jlimit (0.0f, 1.0f, 1.0f - valueAlpha);
    const auto valueOpacity = juce::jlimit (0.0f, 1.0f, valueAlpha);
    const auto area = getLocalBounds();

    if (labelOpacity > 0.001f)
    {
        juce::Graphics::ScopedSaveState state (g);
        g.setOpacity (labelOpacity);
        g.drawText (labelText, area, juce::Justification::centred, false);
    }

    if (valueOpacity > 0.001f)
    {
        juce::Graphics::ScopedSaveState state (g);
        g.setOpacity (valueOpacity);
        g.drawText (valueText.isNotEmpty() ? valueText : getValueText(), area, juce::Justification::centred, false);
    }
}
