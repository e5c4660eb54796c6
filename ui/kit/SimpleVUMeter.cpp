/*
 * Drives a click-through level bar: tick pulls a value from levelSource, cleans and smooths it
 * into level and repaints only on a visible change, and paint draws level as a gradient bar rising
 * from the bottom. setSources and clearSources both reset the smoothing through restart. A
 * lastTickMs of 0 means there was no previous tick, and tick answers that with a 1/60 s step.
 */
#include "SimpleVUMeter.h"

#include "Palette.h"

namespace
{
constexpr juce::uint32 meterRed = 0xFFC01C2C;
constexpr float floorLevel = 0.0005f;
} // namespace

SimpleVUMeter::SimpleVUMeter()
{
    setOpaque (false);
    setInterceptsMouseClicks (false, false);
    setWantsKeyboardFocus (false);
    lastTickMs = clock.now();
}

SimpleVUMeter::~SimpleVUMeter()
{
    levelSource = nullptr;
    activeSource = nullptr;
}

void SimpleVUMeter::setClock (MillisecondClock::Source source)
{
    clock.setSource (std::move (source));

    // Re-reading the time from the new source keeps the next tick's dt from mixing two clocks; a 0
    // is kept as the no-previous-tick mark.
    if (lastTickMs != 0)
        lastTickMs = clock.now();
}

void SimpleVUMeter::restart (juce::uint32 tickMs)
{
    lastTickMs = tickMs;
    // Starting at the cap of 3 lets silence zero the input on the very first quiet tick.
    silentTicks = 3;
    level = 0.0f;
    holdRemaining = 0.0f;
    // -1 differs from any level by at least 1, so the next visible tick repaints.
    lastPaintedLevel = -1.0f;
    repaintIfOnMessageThread();
}

void SimpleVUMeter::repaintIfOnMessageThread()
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        repaint();
}

void SimpleVUMeter::setSources (std::function<float()> newLevel, std::function<bool()> newActive)
{
    levelSource = std::move (newLevel);
    activeSource = std::move (newActive);
    restart (clock.now());
}

void SimpleVUMeter::clearSources()
{
    levelSource = nullptr;
    activeSource = nullptr;
    restart (0);
}

void SimpleVUMeter::tick()
{
    if (levelSource == nullptr)
        return;

    const auto now = clock.now();

    if (! isVisible())
    {
        lastTickMs = now;
        return;
    }

    float dt = lastTickMs == 0 ? 1.0f / 60.0f : (float) MillisecondClock::elapsed (now, lastTickMs) / 1000.0f;
    lastTickMs = now;
    dt = juce::jlimit (0.0f, 0.25f, dt);

    float input = levelSource();

    if (! std::isfinite (input) || input < 0.0f)
        input = 0.0f;

    input = juce::jmin (input, 1.0f);

    // An input at or below the floor while activeSource reports false counts as a silent tick; 3
    // in a row force the input to 0, and anything else resets the count.
    if (activeSource != nullptr && ! activeSource() && input <= floorLevel)
    {
        silentTicks = juce::jmin (silentTicks + 1, 3);

        if (silentTicks >= 3)
            input = 0.0f;
    }
    else
    {
        silentTicks = 0;
    }

    // While the 0.1 s hold lasts, a falling input is replaced by level, which leaves level
    // unchanged.
    if (input >= level)
    {
        holdRemaining = 0.1f;
    }
    else if (holdRemaining > 0.0f)
    {
        holdRemaining = juce::jmax (holdRemaining - dt, 0.0f);
        input = level;
    }

    // At dt = 1/60 s, rising from 0 to 1 gives coeff 1 - e^(-0.417) ≈ 0.34. Falling from 1 to 0
    // gives ≈ 0.039, so level becomes 0.96, above the slew floor of 0.917.
    const float tau = input > level ? 0.04f : 0.42f;
    float coeff = 1.0f - std::exp (-dt / tau);
    coeff = std::isfinite (coeff) ? juce::jlimit (0.0f, 1.0f, coeff) : 1.0f;

    float next = level + (input - level) * coeff;
    next = juce::jlimit (level - 5.0f * dt, level + 24.0f * dt, next);
    level = std::isfinite (next) ? juce::jlimit (0.0f, 1.0f, next) : 0.0f;

    if ((level <= floorLevel) != (lastPaintedLevel <= floorLevel) || std::abs (level - lastPaintedLevel) >= 0.002f)
    {
        lastPaintedLevel = level;
        repaint();
    }
}

float SimpleVUMeter::getBarHeight (float levelToShow, float h)
{
    const auto l = juce::jmin (levelToShow, 1.0f);

    // The negated test also sends NaN to 0. A bar under half a pixel is not drawn: h 100 at level
    // 0.004 gives 0.4.
    if (! (l > floorLevel))
        return 0.0f;

    const auto b = h * l;
    return b > 0.5f ? b : 0.0f;
}

void SimpleVUMeter::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const juce::Rectangle<float> whole (0.0f, 0.0f, w, h);

    g.setColour (juce::Colour (palette::charcoal));
    g.fillRoundedRectangle (whole, 3.0f);

    const auto b = getBarHeight (level, h);

    if (b <= 0.0f)
        return;

    const auto l = juce::jmin (level, 1.0f);
    const auto alpha = juce::jlimit (0.0f, 1.0f, 0.18f + 0.82f * MillisecondClock::smoothstep (l));
    const auto red = juce::Colour (meterRed).withAlpha (alpha);
    const auto white = juce::Colours::white.withAlpha (alpha);
    const auto scale = juce::jmax (h, 1.0f);

    juce::ColourGradient gradient (red, w / 2.0f, 0.0f, white, w / 2.0f, h, false);
    // Measured from the top, the first 8 px are pure red, blending to white by 24 px; in a 100 px
    // meter the stops sit at 0.08 and 0.24.
    gradient.addColour (juce::jlimit (0.0, 1.0, 8.0 / scale), red);
    gradient.addColour (juce::jlimit (0.0, 1.0, 24.0 / scale), white);

    // The bar is a rounded shape of its own, its top corners as round as its bottom ones; the gradient
    // spans the whole meter, so the colour at a height does not depend on the level.
    const juce::Rectangle<float> bar (0.0f, h - b, w, b);
    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (bar.getSmallestIntegerContainer());
    g.setGradientFill (gradient);
    g.fillRoundedRectangle (bar, 3.0f);
}
