// A bare virtual display has no window manager and answers the framework's window-manager requests with X
// errors; Xlib's default handler would end the test program on the first one. Installed before any window.
// Kept apart: the X headers define KeyPress as a macro that clashes with juce::KeyPress.

#include <X11/Xlib.h>

namespace
{
int ignoreXError (Display*, XErrorEvent*)
{
    return 0;
}

const bool installed = [] {
    XSetErrorHandler (ignoreXError);
    return true;
}();
} // namespace
