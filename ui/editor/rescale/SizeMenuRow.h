#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace nolRescale
{
// One interface size in the size menu: its text, an accent bar when it is the current size, and a hover
// background that fades in and out.
class SizeMenuRow final : public juce::Button, private juce::Timer
{
public:
    SizeMenuRow (int percent, bool isCurrent, bool roundTop, bool roundBottom, juce::Font font);
    ~SizeMenuRow() override;

    int getPercent() const noexcept { return percent; }
    float getHover() const noexcept { return hover; }

    bool isCurrent;
    const bool roundTop, roundBottom;
    const juce::Font font;

    static constexpr juce::uint32 hoverFadeMs = 250;

protected:
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    void timerCallback() override;
    void startHoverFade (float target);

    const int percent;
    float hover = 0.0f, hoverStart = 0.0f, hoverTarget = 0.0f;
    juce::uint32 hoverStartTime = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SizeMenuRow)
};
} // namespace nolRescale
