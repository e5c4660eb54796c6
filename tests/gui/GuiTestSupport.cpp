/*
 * Helpers for the GUI tests: they detect a display from the environment, keep a component shown in
 * a desktop window for a scope, paint a component into an image at a scale, build mouse and wheel
 * events by hand, and compare images pixel by pixel. ShownWindow puts its component on the desktop
 * when constructed and takes it off when destroyed, then runs the message loop so the removal is
 * handled before the next test.
 */
#include "GuiTestSupport.h"

#include <cstdlib>

namespace vornaTest
{
bool hasDisplay()
{
    const auto* display = std::getenv ("DISPLAY");
    // An unset variable and an empty one both count as no display.
    return display != nullptr && *display != 0;
}

ShownWindow::ShownWindow (juce::Component& c)
    : content (c)
{
    content.addToDesktop (juce::ComponentPeer::windowHasDropShadow);
    content.setVisible (true);
    bringToFrontWithFocus (content);
}

ShownWindow::~ShownWindow()
{
    content.removeFromDesktop();
    // Lets the window messages that follow the removal run before the component is used or
    // destroyed.
    runMessageLoop (10);
}

juce::Image renderComponent (juce::Component& component, float scale)
{
    const auto w = juce::roundToInt ((float) component.getWidth() * scale);
    const auto h = juce::roundToInt ((float) component.getHeight() * scale);
    // jmax keeps the image at least 1 x 1, so a zero-size component or a tiny scale still gives a
    // valid image; a 40-wide component at scale 0.01 rounds to 0 and becomes 1.
    juce::Image image (juce::Image::ARGB, juce::jmax (1, w), juce::jmax (1, h), true);

    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    // Passing true ignores the component's own alpha level, so the pixels show its painting at
    // full opacity.
    component.paintEntireComponent (g, true);
    return image;
}

juce::MouseEvent makeMouseEventAt (juce::Component& target, juce::Point<float> position, juce::ModifierKeys mods, int clicks)
{
    const auto now = juce::Time::getCurrentTime();
    // The target is both the event and original component, and the mouse-down position and time
    // equal the current ones, so the event reads as a fresh click with no drag.
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &target, &target, now, position, now, clicks, false);
}

juce::MouseWheelDetails makeWheel (float deltaY, bool reversed)
{
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = deltaY;
    wheel.isReversed = reversed;
    return wheel;
}

int countDifferentPixels (const juce::Image& a, const juce::Image& b)
{
    int count = 0;

    // Walks the size of a only, so b must be at least as large as a.
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y).getARGB() != b.getPixelAt (x, y).getARGB())
                ++count;

    return count;
}

juce::uint32 argbAt (const juce::Image& image, int x, int y) { return image.getPixelAt (x, y).getARGB(); }
} // namespace vornaTest
