/*
 * Opens one X display connection in the constructor and closes it in the destructor. For each
 * position, read copies a 1 x 1 image of the root window and stores that pixel's raw value. The
 * result has one entry per position, and an entry stays 0 when no display opened or that image
 * copy fails.
 */
#include "PixelProbe.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

PixelProbe::PixelProbe()
    : display (XOpenDisplay (nullptr))
{
}

PixelProbe::~PixelProbe()
{
    if (display != nullptr)
        XCloseDisplay (static_cast<Display*> (display));
}

std::vector<juce::uint32> PixelProbe::read (const std::vector<juce::Point<int>>& screenPositions) const
{
    std::vector<juce::uint32> values (screenPositions.size(), 0);

    if (display == nullptr)
        return values;

    auto* d = static_cast<Display*> (display);
    const auto root = DefaultRootWindow (d);

    for (size_t i = 0; i < screenPositions.size(); ++i)
    {
        if (auto* image = XGetImage (d, root, screenPositions[i].x, screenPositions[i].y, 1, 1, AllPlanes, ZPixmap))
        {
            values[i] = (juce::uint32) XGetPixel (image, 0, 0);
            XDestroyImage (image);
        }
    }

    return values;
}
