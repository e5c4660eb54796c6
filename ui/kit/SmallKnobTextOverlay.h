#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Click-through text over a small knob: its label, and while and shortly after the knob is dragged, its
// value (a percentage or a frequency), cross-fading between the two: the value holds 1500 ms after the
// release, then fades over 250 ms.
class SmallKnobTextOverlay : public juce::Component
{
public:
    SmallKnobTextOverlay();

    juce::Slider* slider = nullptr; // not owned
    juce::String labelText;
    int valueMode = 0; // 1: percentage; anything else: frequency

    enum State
    {
        idle = 0,
        dragging = 1,
        released = 2,
        fading = 3
    };

    void dragStarted();
    void valueChanged();
    void dragEnded (juce::uint32 nowMs);
    void tick (juce::uint32 nowMs);

    juce::String getValueText() const;

    int getState() const noexcept { return state; }
    float getValueAlpha() const noexcept { return valueAlpha; }

    void paint (juce::Graphics& g) override;

private:
    juce::String valueText;
    int state = idle;
    float valueAlpha = 0.0f;
    juce::uint32 releasedMs = 0, fadeStartMs = 0;
    float fadeFromAlpha = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SmallKnobTextOverlay)
};
