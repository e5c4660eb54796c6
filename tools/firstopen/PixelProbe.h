#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// Reads single screen pixels over one X connection that stays open, cheaply enough to poll between
// message-loop turns. Kept apart from JUCE's headers in its .cpp, as Xlib's headers define names (KeyPress,
// Font) that clash.
class PixelProbe
{
public:
    PixelProbe();
    ~PixelProbe();

    bool isOpen() const noexcept { return display != nullptr; }

    // The raw pixel values at these screen positions (0 where there is no display).
    std::vector<juce::uint32> read (const std::vector<juce::Point<int>>& screenPositions) const;

private:
    void* display = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PixelProbe)
};
