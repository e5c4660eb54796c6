#pragma once

#include "TestSupport.h"
#include "ui/kit/MillisecondClock.h"

#include <gtest/gtest.h>
#include <functional>
#include <juce_gui_basics/juce_gui_basics.h>

namespace vornaTest
{
// A millisecond counter the test moves by hand.
struct FakeClock
{
    juce::uint32 now = 1000;

    MillisecondClock::Source source()
    {
        return [this] { return now; };
    }

    // The same counter, for the clocks kept in fractional milliseconds.
    std::function<double()> hiResSource()
    {
        return [this] { return (double) now; };
    }

    void advance (juce::uint32 ms) { now += ms; }
};

// True when an X display is there (the tests run under xvfb-run); windows, focus and hover need one.
bool hasDisplay();

#define VORNA_REQUIRE_DISPLAY()    \
    if (! vornaTest::hasDisplay()) \
    GTEST_SKIP() << "needs a display (run under xvfb-run)"

// Shows a component in a desktop window of its own, in front and with focus (waited for), for as long as it
// lives.
class ShownWindow
{
public:
    explicit ShownWindow (juce::Component& content);
    ~ShownWindow();

    juce::ComponentPeer* getPeer() const { return content.getPeer(); }

private:
    juce::Component& content;
};

// The component painted into an ARGB image at the given scale, on a transparent background.
juce::Image renderComponent (juce::Component& component, float scale = 1.0f);

// A mouse event aimed straight at a component (no peer needed).
juce::MouseEvent makeMouseEventAt (juce::Component& target, juce::Point<float> position, juce::ModifierKeys mods = {},
                                   int clicks = 1);

// A mouse-wheel event's details with the given vertical delta.
juce::MouseWheelDetails makeWheel (float deltaY, bool reversed = false);

// How many pixels of an image differ between two images of one size.
int countDifferentPixels (const juce::Image& a, const juce::Image& b);

// The argb value of one pixel, for readable failure messages.
juce::uint32 argbAt (const juce::Image& image, int x, int y);
} // namespace vornaTest
