#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace nolSig::ui
{
// Whether a focus ring shows on c: only where typed keys arrive. c (or, with includeChildren, a component
// inside it) has the keyboard focus, no modal component blocks it (keys would go to that one), and no menu
// open over its editor holds the editor's keys.
bool showsFocusRing (const juce::Component& c, bool includeChildren);
} // namespace nolSig::ui
