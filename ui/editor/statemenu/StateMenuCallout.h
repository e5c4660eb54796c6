#pragma once

#include "NolStateMenu.h"

#include <functional>
#include <memory>

// The call-out box that shows a state menu: opened over its parent with a 250 ms fade-in, closed either at
// once or with a 250 ms fade and a delayed dismissal.
namespace nolStateMenu
{
inline constexpr int fadeMs = 250;

// The box takes the menu. It shows no arrow, uses the given look-and-feel (which the menu keeps alive for
// the box) and tells the listener when it hides or goes. It is modal within its parent only: a press
// outside it, Escape or the keyboard going to another window calls onDismiss.
juce::CallOutBox& launch (std::unique_ptr<NolStateMenu> menu, juce::Rectangle<int> targetArea, juce::Component& parent,
                          std::shared_ptr<juce::LookAndFeel> look, juce::ComponentListener* listener,
                          std::function<void()> onDismiss = {});

// Stops the listener hearing from the box and its clicks reaching the menu, and lets go of its parent's
// clicks and keys. At once: takes its look-and-feel off and dismisses it. Otherwise: hides it now behind a
// fading image and dismisses it 250 ms later.
void close (juce::CallOutBox& box, juce::ComponentListener* listener, bool atOnce);
} // namespace nolStateMenu
