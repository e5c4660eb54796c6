#pragma once

#include <juce_graphics/juce_graphics.h>

// The X display the host's windows are on: its error handler, screen grabs and synthetic mouse clicks.
// Kept apart from JUCE's headers in its .cpp, as Xlib's headers define names (KeyPress, Font) that clash.
namespace vornaHost::xscreen
{
// A bare X server (no window manager) answers the framework's window-manager requests with errors; Xlib's
// default handler ends the process on the first one. Installs a handler that ignores them. Call before
// the first window.
void ignoreXErrors();

// The pixels of the screen area, read from the root window (a hosted plug-in's editor is a window of its
// own, so a snapshot of the host's component would not contain it). A null image when there is no display.
juce::Image grab (juce::Rectangle<int> screenArea);

// The share of pixels that differ between two grabs of one size (1 when the sizes differ or one is missing);
// with a tolerance, only pixels with a colour channel more than that apart count.
double differingShare (const juce::Image& a, const juce::Image& b, int tolerance = 0);

// Makes the windows in a screen area draw it anew: an unmanaged window is put over the area and taken away,
// so the X server sends them expose events for all of it.
bool exposeArea (juce::Rectangle<int> screenArea);

// Moves the pointer to a screen position, through the XTest extension.
bool moveMouse (juce::Point<int> screenPosition);

// A click of the mouse button (1 left, 3 right) at a screen position, through the XTest extension. False
// when there is no display or no XTest.
bool click (juce::Point<int> screenPosition, unsigned int button = 1);

// Turns the mouse wheel at a screen position by whole notches (positive away from the user, as X buttons 4
// and 5 send them), through the XTest extension.
bool turnWheel (juce::Point<int> screenPosition, int notches);

// Presses and releases keys, one after another, named by their X key symbols ("c", "Return", "Escape"),
// to whichever window has the keyboard focus. False when there is no display, no XTest or no such key.
bool pressKeys (const juce::StringArray& keyNames);
} // namespace vornaHost::xscreen
