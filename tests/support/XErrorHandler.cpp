// Kept apart: <X11/X.h> defines KeyPress, which clashes with juce::KeyPress.
#include "XErrorHandler.h"

#include <X11/Xlib.h>

namespace
{
int ignoreError (Display*, XErrorEvent*) { return 0; }
} // namespace

namespace vornaTest
{
void ignoreXErrors() { XSetErrorHandler (ignoreError); }
} // namespace vornaTest
