/*
 * Works with the X server directly through Xlib and XTest: screen grabs from the root window,
 * forced redraws, and synthetic pointer, wheel and key events. Each call opens its own display
 * connection and DisplayPtr closes it on return, so no connection is shared between calls. The
 * input functions sync before returning, so the server has processed their events by then.
 */
#include "XScreen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cstdlib>
#include <memory>

namespace vornaHost::xscreen
{
namespace
{
// Returning 0 lets Xlib carry on instead of ending the process.
int ignoreError (Display*, XErrorEvent*) { return 0; }

// unique_ptr deleter, so the connection is closed on every return path; a null display is skipped.
struct DisplayCloser
{
    void operator() (Display* d) const
    {
        if (d != nullptr)
            XCloseDisplay (d);
    }
};

using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// Scales a masked colour field to 0..255: shift finds the mask's lowest set bit and maximum is the
// field's top value. For a 0xF800 mask the shift is 11 and maximum 31, so a field of 31 gives 255
// and 16 gives 131.
juce::uint8 channel (unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;

    int shift = 0;

    // Ends because mask is non-zero past the check above.
    while (((mask >> shift) & 1u) == 0)
        ++shift;

    const auto maximum = mask >> shift;
    return (juce::uint8) (((pixel & mask) >> shift) * 255u / maximum);
}

// The display, when it has the XTest extension.
DisplayPtr openTestDisplay()
{
    DisplayPtr display (XOpenDisplay (nullptr));
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;

    // A display without XTest is closed by DisplayPtr as the empty pointer is returned.
    if (display == nullptr || ! XTestQueryExtension (display.get(), &eventBase, &errorBase, &major, &minor))
        return {};

    return display;
}

// Moves the pointer there, then presses and releases the button (none for 0).
bool withXTest (juce::Point<int> position, unsigned int button)
{
    auto display = openTestDisplay();

    if (display == nullptr)
        return false;

    // Screen -1 means the current screen; CurrentTime sends the event without delay.
    XTestFakeMotionEvent (display.get(), -1, position.x, position.y, CurrentTime);

    if (button != 0)
    {
        XTestFakeButtonEvent (display.get(), button, True, CurrentTime);
        XTestFakeButtonEvent (display.get(), button, False, CurrentTime);
    }

    // Flushes and waits so the server has handled the events before the connection closes.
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
    // Clipped to the root window: on a 1920×1080 screen, (-10, 0, 100, 100) becomes (0, 0, 90,
    // 100).
    area = area.getIntersection ({ 0, 0, attributes.width, attributes.height });

    if (area.isEmpty())
        return {};

    XImage* x = XGetImage (display.get(), root, area.getX(), area.getY(), (unsigned) area.getWidth(),
                           (unsigned) area.getHeight(), AllPlanes, ZPixmap);

    if (x == nullptr)
        return {};

    // Not cleared, since every pixel is written below.
    juce::Image image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < area.getHeight(); ++y)
        for (int xx = 0; xx < area.getWidth(); ++xx)
        {
            // XGetPixel reads any pixel layout; channel turns its bits into 8-bit values through
            // the image's own masks.
            const auto p = XGetPixel (x, xx, y);
            pixels.setPixelColour (xx, y,
                                   juce::Colour (channel (p, x->red_mask), channel (p, x->green_mask),
                                                 channel (p, x->blue_mask)));
        }

    XDestroyImage (x);
    return image;
}

double differingShare (const juce::Image& a, const juce::Image& b, int tolerance)
{
    // Images of different sizes, or an invalid one, count as completely different.
    if (! a.isValid() || ! b.isValid() || a.getBounds() != b.getBounds())
        return 1.0;

    const auto apart = [tolerance] (juce::Colour p, juce::Colour q) {
        return std::abs ((int) p.getRed() - (int) q.getRed()) > tolerance || std::abs ((int) p.getGreen() - (int) q.getGreen()) > tolerance || std::abs ((int) p.getBlue() - (int) q.getBlue()) > tolerance;
    };

    int differing = 0;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (apart (a.getPixelAt (x, y), b.getPixelAt (x, y)))
                ++differing;

    // A share, not a count: 50 differing pixels in a 10×10 grab give 0.5.
    return (double) differing / (double) (a.getWidth() * a.getHeight());
}

bool exposeArea (juce::Rectangle<int> area)
{
    DisplayPtr display (XOpenDisplay (nullptr));

    if (display == nullptr || area.isEmpty())
        return false;

    XSetWindowAttributes attributes {};
    // override_redirect keeps any window manager from placing or decorating the cover, so it lies
    // exactly over the area.
    attributes.override_redirect = True;
    attributes.background_pixel = BlackPixel (display.get(), DefaultScreen (display.get()));
    const auto cover = XCreateWindow (display.get(), DefaultRootWindow (display.get()), area.getX(), area.getY(),
                                      (unsigned) area.getWidth(), (unsigned) area.getHeight(), 0, CopyFromParent,
                                      InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised (display.get(), cover);
    // Synced after mapping so the server shows the cover before it is destroyed; destroying it
    // uncovers the area and the windows beneath get expose events.
    XSync (display.get(), False);
    XDestroyWindow (display.get(), cover);
    XSync (display.get(), False);
    return true;
}

bool moveMouse (juce::Point<int> position) { return withXTest (position, 0); }

bool click (juce::Point<int> position, unsigned int button) { return withXTest (position, button); }

bool turnWheel (juce::Point<int> position, int notches)
{
    auto display = openTestDisplay();

    if (display == nullptr)
        return false;

    XTestFakeMotionEvent (display.get(), -1, position.x, position.y, CurrentTime);

    for (int i = 0; i < std::abs (notches); ++i)
    {
        // Each notch is one press and release; 0 notches sends only the pointer move.
        const auto button = notches > 0 ? 4u : 5u;
        XTestFakeButtonEvent (display.get(), button, True, CurrentTime);
        XTestFakeButtonEvent (display.get(), button, False, CurrentTime);
    }

    XSync (display.get(), False);
    return true;
}

bool pressKeys (const juce::StringArray& keyNames)
{
    auto display = openTestDisplay();

    if (display == nullptr)
        return false;

    for (const auto& name : keyNames)
    {
        // Stops at the first name that maps to no keycode and returns false; keys before it have
        // already been queued.
        const auto code = XKeysymToKeycode (display.get(), XStringToKeysym (name.toRawUTF8()));

        if (code == 0)
            return false;

        XTestFakeKeyEvent (display.get(), code, True, CurrentTime);
        XTestFakeKeyEvent (display.get(), code, False, CurrentTime);
    }

    XSync (display.get(), False);
    return true;
}
} // namespace vornaHost::xscreen
