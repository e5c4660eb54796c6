#pragma once

#include <juce_graphics/juce_graphics.h>

namespace paintHelpers
{
// An opacity 0..1 as an alpha byte: 0 at or below 0, 255 at or above 1, else rounded.
inline juce::uint8 alphaByte (float alpha) noexcept
{
    if (! (alpha > 0.0f))
        return 0;

    if (alpha >= 1.0f)
        return 255;

    return (juce::uint8) juce::roundToInt (alpha * 255.0f);
}

struct Corners
{
    bool topLeft = true, topRight = true, bottomRight = true, bottomLeft = true;

    bool any() const noexcept { return topLeft || topRight || bottomRight || bottomLeft; }
};

// A rectangle rounded on exactly the selected corners; a plain rectangle when the radius is not positive
// or no corner is selected.
inline juce::Path makeRoundedShape (juce::Rectangle<float> area, float radius, Corners corners)
{
    juce::Path path;

    if (radius > 0.0f && corners.any())
        // The framework takes the flags as top-left, top-right, bottom-left, bottom-right.
        path.addRoundedRectangle (area.getX(), area.getY(), area.getWidth(), area.getHeight(), radius, radius,
                                  corners.topLeft, corners.topRight, corners.bottomLeft, corners.bottomRight);
    else
        path.addRectangle (area);

    return path;
}
} // namespace paintHelpers
