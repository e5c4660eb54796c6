#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace nolSig::ui
{
// Giving a component the keyboard focus, or bringing it to the front with the focus, makes the framework ask
// the window system for the focus when the component's window lacks it: that takes the keyboard from
// whatever window the user is working in. Code that moves the focus without the user acting in this
// window at that moment goes through these instead.

// Whether the top-level window that holds the component has the window system's keyboard focus.
bool windowHasKeyboard (const juce::Component& component);

// Gives the component the keyboard focus only while its window has the keyboard; true when it did.
bool grabKeyboardFocusInFocusedWindow (juce::Component& component);
} // namespace nolSig::ui
