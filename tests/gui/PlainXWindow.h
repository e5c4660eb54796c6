#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

namespace vornaTest
{
// A top-level X window made with Xlib alone, as a host or another program not built on the framework makes
// one: the framework's desktop knows nothing of it. A plug-in's editor can be embedded in it as a host
// embeds one (the plug-in wrapper adds the editor to the desktop with this window as its parent).
class PlainXWindow
{
public:
    explicit PlainXWindow (juce::Rectangle<int> screenBounds);
    ~PlainXWindow();

    bool isValid() const noexcept { return window != 0; }
    // The window's X id, as a host hands it to a plug-in.
    void* getHandle() const noexcept;
    juce::Point<int> getPosition() const noexcept { return position; }
    void setSize (int width, int height);
    // Moves the window on the screen, as the user drags a host's window by its title bar.
    void moveTo (juce::Point<int> screenPosition);
    // Takes the keyboard, as its program does when the user clicks into it.
    void takeKeyboard();

    // A connection to the X server of its own.
    struct Connection;

private:
    std::unique_ptr<Connection> connection;
    unsigned long window = 0;
    juce::Point<int> position;
};
} // namespace vornaTest

namespace vornaTest
{
// Whether the X keyboard focus is in the window or in one inside it. Asked on a connection of its own: a
// round trip on the framework's connection outside its event handling would read events into Xlib's queue
// that the framework then leaves there until more arrive.
bool xKeyboardFocusIsIn (void* windowHandle);

// Sends the window a client message that the framework ignores, so its connection has something to read:
// it then also handles events an earlier round trip left waiting in Xlib's queue.
void wakeXEventHandling (void* windowHandle);
} // namespace vornaTest
