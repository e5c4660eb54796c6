#pragma once

#include "HoverFade.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The vertical IN/OUT gain slider: no track, a white round thumb with two soft shadows that grows while
// hovered, and below the track either its label or, while and after a drag, its value text (held 1500 ms
// after the release, faded out over 250 ms, then the label fades back in). Only the column around the
// track takes the mouse.
class IOVerticalSlider : public juce::Slider
{
public:
    explicit IOVerticalSlider (const juce::String& label);
    ~IOVerticalSlider() override;

    int normalDragPixels = 500;
    int fineDragPixels = 4000;

    // Fixes the slider's geometry; the slider uses it for its own layout.
    class IoInteractionLnf : public juce::LookAndFeel_V4
    {
    public:
        int getSliderThumbRadius (juce::Slider& slider) override;
        juce::Slider::SliderLayout getSliderLayout (juce::Slider& slider) override;
    };

    struct Geometry
    {
        int thumbRadius, reservedBottom, columnX, trackTop, trackHeight;
        float thumbDiameter;
        juce::Point<float> thumbCentre;
        juce::Rectangle<int> textBox;
    };

    // Layout of a slider of width w and height h with thumb size t, for a value in a range.
    static Geometry computeGeometry (int w, int h, int thumbHeight, float hoverAmount, double value, double rangeStart, double rangeEnd);
    Geometry getGeometry() const;

    void setThumbHeight (int pixels);
    void tick (juce::uint32 nowMs);

    enum TextPhase
    {
        idle = 0,
        pressed = 1,
        hold = 2,
        fadingOut = 3,
        fadingIn = 4
    };

    float getHoverAmount() const noexcept { return hover.amount; }
    float getHoverTarget() const noexcept { return hover.to; }
    bool isPressed() const noexcept { return mouseIsDown; }
    bool isShowingValue() const noexcept { return showingValue; }
    float getTextAlpha() const noexcept { return textAlpha; }
    int getTextPhase() const noexcept { return textPhase; }
    juce::String getShownText();

    void setClock (MillisecondClock::Source source) { clock.setSource (std::move (source)); }

    bool hitTest (int x, int y) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void enablementChanged() override;
    void paint (juce::Graphics& g) override;

private:
    void setHoverTarget (bool wanted);
    void stepHover (juce::uint32 nowMs);
    void showValueWhilePressed();

    HoverFade hover;
    bool mouseIsDown = false;
    IoInteractionLnf lnf;
    juce::String labelText;
    int thumbHeight = 16;
    bool showingValue = false;
    float textAlpha = 1.0f;
    int textPhase = idle;
    juce::uint32 textPhaseStartMs = 0;
    MillisecondClock clock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IOVerticalSlider)
};
