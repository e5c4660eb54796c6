#pragma once

#include "HoverFade.h"

#include <juce_gui_basics/juce_gui_basics.h>

// An invisible button over the logo. It only animates a hover amount (smoothstep over 250 ms, stepped by
// tick), which its look-and-feel turns into a dark highlight.
class NolSigPanelToggleHitboxButton : public juce::TextButton
{
public:
    explicit NolSigPanelToggleHitboxButton (const juce::String& name);

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    // Starts a fade from the current amount; neither repaints nor checks whether the target changed.
    void setHoverTarget (float target);
    void tick (juce::uint32 nowMs);

    float getHoverAmount() const noexcept { return hover.amount; }
    float getHoverTarget() const noexcept { return hover.to; }
    bool isHoverAnimating() const noexcept { return hover.animating; }

    void setClock (MillisecondClock::Source source) { clock.setSource (std::move (source)); }

private:
    HoverFade hover;
    MillisecondClock clock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NolSigPanelToggleHitboxButton)
};
