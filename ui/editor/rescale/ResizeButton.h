#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace nolRescale
{
// The "Interface size" button: an expand sign that brightens while hovered, held or while its menu is open.
class ResizeButton final : public juce::Button, private juce::Timer
{
public:
    ResizeButton();
    ~ResizeButton() override;

    // Aims the highlight at full while the menu is open, the mouse is over the button or it is held down.
    void updateHighlightTarget();

    // The highlight now, 0 at rest to 1.
    float getHighlight() const noexcept { return highlight; }

    bool menuOpen = false;

    static constexpr double highlightFadeMs = 250.0;

protected:
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    void timerCallback() override;
    void updateHighlight();

    juce::Path icon;
    bool pressedHere = false;
    float highlight = 0.0f, highlightStart = 0.0f, highlightTarget = 0.0f;
    double highlightStartTime = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResizeButton)
};
} // namespace nolRescale
