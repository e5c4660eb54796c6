// Kept apart from the framework's GUI headers: Xlib's headers define KeyPress as a macro.

#include "PlainXWindow.h"

#include <X11/Xlib.h>

#include <cstdint>

namespace vornaTest
{
struct PlainXWindow::Connection
{
    // Opens the display named by the DISPLAY environment variable; this is null when no X server
    // can be reached, and every method then does nothing.
    Display* display = XOpenDisplay (nullptr);

    ~Connection()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }
};

PlainXWindow::PlainXWindow (juce::Rectangle<int> bounds)
    : connection (std::make_unique<Connection>())
    , position (bounds.getPosition())
{
    auto* display = connection->display;

    if (display == nullptr)
        return;

    const auto screen = DefaultScreen (display);
    // X rejects a width or height of 0, so both are raised to at least 1. Border and background
    // are both the screen's black pixel.
    window = XCreateSimpleWindow (display, DefaultRootWindow (display), bounds.getX(), bounds.getY(),
                                  (unsigned) juce::jmax (1, bounds.getWidth()), (unsigned) juce::jmax (1, bounds.getHeight()),
                                  0, BlackPixel (display, screen), BlackPixel (display, screen));
    XMapRaised (display, window);
    // XSync flushes the requests and waits until the server has handled them, so the window is
    // mapped before the constructor returns.
    XSync (display, False);
}

PlainXWindow::~PlainXWindow()
{
    if (window != 0)
    {
        XDestroyWindow (connection->display, window);
        XSync (connection->display, False);
    }
}

// The X window id is passed as an opaque pointer and is 0 when no window was created.
void* PlainXWindow::getHandle() const noexcept { return reinterpret_cast<void*> (window); }

void PlainXWindow::setSize (int width, int height)
{
    if (window == 0)
        return;

    XResizeWindow (connection->display, window, (unsigned) juce::jmax (1, width), (unsigned) juce::jmax (1, height));
    XSync (connection->display, False);
}

void PlainXWindow::moveTo (juce::Point<int> screenPosition)
{
    if (window == 0)
        return;

    XMoveWindow (connection->display, window, screenPosition.x, screenPosition.y);
    XSync (connection->display, False);
    // The stored position changes only once a window exists to move.
    position = screenPosition;
}

void PlainXWindow::takeKeyboard()
{
    if (window == 0)
        return;

    // With RevertToParent, focus goes to the parent if this window becomes unviewable.
    XSetInputFocus (connection->display, window, RevertToParent, CurrentTime);
    XSync (connection->display, False);
}
} // namespace vornaTest

namespace vornaTest
{
namespace
{
// One connection for the queries and wake-ups, which tests send often.
PlainXWindow::Connection& sharedConnection()
{
    // Created on first use and closed at program exit; it is separate from each window's own
    // connection.
    static PlainXWindow::Connection connection;
    return connection;
}
} // namespace

bool xKeyboardFocusIsIn (void* windowHandle)
{
    auto& connection = sharedConnection();
    // Turns the opaque handle back into an X window id.
    const auto target = (Window) reinterpret_cast<uintptr_t> (windowHandle);

    if (connection.display == nullptr || target == 0)
        return false;

    Window focus = 0;
    int revert = 0;
    XGetInputFocus (connection.display, &focus, &revert);

    // The focus window, then its ancestors up to the root.
    while (focus != 0 && focus != PointerRoot)
    {
        if (focus == target)
            return true;

        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;

        // A failed query, such as for a window that no longer exists, ends the walk with false.
        if (XQueryTree (connection.display, focus, &root, &parent, &children, &count) == 0)
            return false;

        // XQueryTree allocates the child list, and it must be released with XFree even though only
        // the parent is used.
        if (children != nullptr)
            XFree (children);

        // Reaching the root without meeting the target means the focus is elsewhere.
        if (focus == root)
            return false;

        focus = parent;
    }

    return false;
}

void wakeXEventHandling (void* windowHandle)
{
    auto& connection = sharedConnection();
    const auto target = (Window) reinterpret_cast<uintptr_t> (windowHandle);

    if (connection.display == nullptr || target == 0)
        return;

    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    // Passing False creates the atom if it does not yet exist.
    event.xclient.message_type = XInternAtom (connection.display, "VORNA_TEST_WAKE", False);
    event.xclient.format = 32;
    // With an empty event mask, X sends the event to the client that created the target window, so
    // that client's event loop wakes up.
    XSendEvent (connection.display, target, False, NoEventMask, &event);
    XSync (connection.display, False);
}
} // namespace vornaTest
