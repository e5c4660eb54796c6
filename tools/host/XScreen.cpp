#include "XScreen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <memory>

namespace vornaHost::xscreen
{
namespace
{
int ignoreError (Display*, XErrorEvent*) { return 0; }

struct DisplayCloser
{
    void operator() (Display* d) const
    {
        if (d != nullptr)
            XCloseDisplay (d);
    }
};

using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

juce::uint8 channel (unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;

    int shift = 0;

    while (((mask >> shift) & 1u) == 0)
        ++shift;

    const auto maximum = mask >> shift;
    return (juce::uint8) (((pixel & mask) >> shift) * 255u / maximum);
}

bool withXTest (juce::Point<int> position, bool press)
{
    DisplayPtr display (XOpenDisplay (nullptr));

    if (display == nullptr)
        return false;

    int eventBase = 0, errorBase = 0, major = 0, minor = 0;

    if (! XTestQueryExtension (display.get(), &eventBase, &errorBase, &major, &minor))
        return false;

    XTestFakeMotionEvent (display.get(), -1, position.x, position.y, CurrentTime);

    if (press)
    {
        XTestFakeButtonEvent (display.get(), 1, True, CurrentTime);
        XTestFakeButtonEvent (display.get(), 1, False, CurrentTime);
    }

    XSync (display.get(), False);
    return true;
}
} // namespace

void ignoreXErrors() { XSetErrorHandler (ignoreError); }

juce::Image grab (juce::Rectangle<int> area)
{
    DisplayPtr display (XOpenDisplay (nullptr));

    if (display == nullptr || area.isEmpty())
        return {};

    const auto root = DefaultRootWindow (display.get());
    XWindowAttributes attributes {};
    XGetWindowAttributes (display.get(), root, &attributes);
    area = area.getIntersection ({ 0, 0, attributes.width, attributes.height });

    if (area.isEmpty())
        return {};

    XImage* x = XGetImage (display.get(), root, area.getX(), area.getY(), (unsigned) area.getWidth(),
                           (unsigned) area.getHeight(), AllPlanes, ZPixmap);

    if (x == nullptr)
        return {};

    juce::Image image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < area.getHeight(); ++y)
        for (int xx = 0; xx < area.getWidth(); ++xx)
        {
            const auto p = XGetPixel (x, xx, y);
            pixels.setPixelColour (xx, y,
                                   juce::Colour (channel (p, x->red_mask), channel (p, x->green_mask),
                                                 channel (p, x->blue_mask)));
        }

    XDestroyImage (x);
    return image;
}

bool moveMouse (juce::Point<int> position) { return withXTest (position, false); }

bool click (juce::Point<int> position) { return withXTest (position, true); }
} // namespace vornaHost::xscreen
