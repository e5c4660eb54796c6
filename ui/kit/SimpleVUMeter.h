#pragma once

#include "MillisecondClock.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A thin vertical level bar. It pulls a level (0..1) and an audio-running flag from two callbacks, smooths
// the level in tick (40 ms attack, 420 ms release, 100 ms peak hold, slew limits) and repaints only when
// the bar visibly moves. Clicks pass through it.
class SimpleVUMeter : public juce::Component
{
public:
    SimpleVUMeter();
    ~SimpleVUMeter() override;

    void setSources (std::function<float()> level, std::function<bool()> active);
    void clearSources();
    void tick();

    float getLevel() const noexcept { return level; }
    int getSilentTicks() const noexcept { return silentTicks; }

    // Height of the bar in a meter h pixels high, or 0 when none is drawn.
    static float getBarHeight (float level, float h);

    void setClock (MillisecondClock::Source source);

    bool hitTest (int, int) override { return false; }
    void paint (juce::Graphics& g) override;

private:
    void restart (juce::uint32 tickMs);
    void repaintIfOnMessageThread();

    std::function<float()> levelSource;
    std::function<bool()> activeSource;
    MillisecondClock clock;
    juce::uint32 lastTickMs = 0;
    int silentTicks = 3;
    float level = 0.0f;
    float holdRemaining = 0.0f;
    float lastPaintedLevel = -1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SimpleVUMeter)
};
