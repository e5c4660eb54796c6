#pragma once

#include "MillisecondClock.h"
#include "PaintHelpers.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A click-through tinted shape whose own alpha the editor animates: a flash that rises and falls a number
// of times and hides, a fade-in that stays, or a fade-out that hides. The alpha also applies to children.
class EphemeralOverlay : public juce::Component
{
public:
    EphemeralOverlay();

    paintHelpers::Corners roundedCorners;
    float cornerRadius = 12.0f;
    juce::Colour colour { 0x33FFFFFF };

    void flash (int fadeInMs, int fadeOutMs, float peakAlpha, int repeats);
    void fadeIn (float targetAlpha);
    void fadeOut();
    void tick (juce::uint32 nowMs);

    void paint (juce::Graphics& g) override;

    enum Mode
    {
        flashMode = 0,
        fadeInMode = 1,
        fadeOutMode = 2
    };

    int getMode() const noexcept { return mode; }
    int getRepeatsLeft() const noexcept { return repeats; }

    void setClock (MillisecondClock::Source source) { clock.setSource (std::move (source)); }

private:
    void applyAlpha (float alpha);

    int mode = flashMode;
    int fadeInMs = 50, fadeOutMs = 300;
    float peakAlpha = 0.2f, startAlpha = 0.0f;
    int phase = 0; // 0 rising, 1 falling
    int repeats = 0;
    juce::uint32 phaseStartMs = 0;
    MillisecondClock clock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EphemeralOverlay)
};
