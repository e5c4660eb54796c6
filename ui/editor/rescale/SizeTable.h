#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// The interface sizes and the arithmetic that picks one.
namespace nolRescale
{
// Percent of the editor's design size, ascending.
inline constexpr std::array<int, 4> sizeTable { 75, 100, 150, 200 };

constexpr int smallestSize = sizeTable.front();
constexpr int defaultSize = 100;

constexpr bool isTableSize (int percent) noexcept
{
    for (auto p : sizeTable)
        if (p == percent)
            return true;

    return false;
}

// The largest table size at which an editor of width x height lies within an area, up to `slack` pixels
// short in either axis (hosts round their window sizes); 0 when none does.
constexpr int largestSizeWithin (int areaWidth, int areaHeight, int width, int height, int slack) noexcept
{
    int found = 0;

    for (auto p : sizeTable)
        if (width * p / 100 <= areaWidth + slack && p * height / 100 <= areaHeight + slack)
            found = p;

    return found;
}

// Room left free on the display for the host's window frame.
constexpr int frameAllowanceWidth = 32;
constexpr int frameAllowanceHeight = 72;

// Whether an editor of width x height at percent, drawn at hostScale by whatever lies above it, fits the
// display's user area with room for the window frame.
inline bool sizeFitsArea (int percent, int width, int height, juce::Rectangle<int> userArea, double hostScale)
{
    const auto freeWidth = (double) juce::jmax (0, userArea.getWidth() - frameAllowanceWidth);
    const auto freeHeight = (double) juce::jmax (0, userArea.getHeight() - frameAllowanceHeight);
    return freeWidth * 100.0 >= (double) percent * width * hostScale && freeHeight * 100.0 >= (double) percent * height * hostScale;
}

// The largest table size not above percent that fits; the smallest size when none does. A percent outside
// the table counts as the default size.
template <typename FitsFunction>
int chooseFittingSize (int percent, FitsFunction&& fits)
{
    if (! isTableSize (percent))
        percent = defaultSize;

    int chosen = smallestSize;

    for (auto p : sizeTable)
        if (p <= percent && fits (p))
            chosen = p;

    return chosen;
}
} // namespace nolRescale
