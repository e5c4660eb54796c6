#pragma once

#include "HoverFade.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The small box that shows and edits the phase delay (0..6 ms in 0.01 ms steps) as "1.25ms". Vertical drag
// (750 px for the range, 6000 with Shift), the wheel (one step a notch, a tenth of that with Shift),
// double-click or Alt-click to 0. It knows no parameter: four callbacks read and write the value and
// bracket every edit in exactly one begin/end pair. tick runs the hover fade, ends wheel gestures 250 ms
// after their last notch and polls the value while no gesture is open.
class MsDelayForPhaseControl : public juce::Component
{
public:
    MsDelayForPhaseControl();
    ~MsDelayForPhaseControl() override;

    static constexpr float maxMs = 6.0f;

    // Clamped to 0..6, rounded to 0.01 ms (halves away from zero); NaN gives 0.
    static float quantise (float ms);

    void setCallbacks (std::function<float()> getValue, std::function<void (float)> setValue,
                       std::function<void()> beginGesture, std::function<void()> endGesture);
    void clearCallbacks();

    void tick (juce::uint32 nowMs);

    float getDisplayedValue() const noexcept { return value; }
    juce::String getDisplayedText() const;
    bool isDragging() const noexcept { return dragging; }
    bool isWheelGestureActive() const noexcept { return wheelGestureActive; }
    float getHoverAmount() const noexcept { return hover.amount; }

    // Fill and text colours for the current value, hover and drag.
    juce::Colour getFillColour() const;
    juce::Colour getTextColour() const;

    void setClock (MillisecondClock::Source source) { clock.setSource (std::move (source)); }

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    bool hitTest (int, int) override { return true; }
    void paint (juce::Graphics& g) override;

private:
    void applyValue (float newValue);
    void startHover (float target);
    void closeWheelGesture();
    void callBegin();
    void callEnd();

    std::function<float()> getValue;
    std::function<void (float)> setValue;
    std::function<void()> beginGesture, endGesture;

    float value = 0.0f;
    bool dragging = false;
    HoverFade hover;
    float dragStartValue = 0.0f;
    int dragStartY = 0;
    int dragPixelsPerRange = 750;
    bool wheelGestureActive = false;
    juce::uint32 lastWheelMs = 0;
    double wheelValue = 0.0;
    int wheelStepsPerRange = 750;
    int wheelGestureTimeoutMs = 250;
    int normalPixelsPerRange = 750;
    int finePixelsPerRange = 6000;
    juce::uint32 lastPollMs = 0;
    MillisecondClock clock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MsDelayForPhaseControl)
};
