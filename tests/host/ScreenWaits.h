#pragma once

#include "HostedEditorWindow.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

// Waits for what a hosted editor shows: its window is the plug-in's own, so a test sees its state only in
// the screen's pixels. Each pumps the message loop until the state is there, or a generous while has passed.
namespace vornaTest
{
// Waits until the screen area holds still (two pictures taken a moment apart are the same: painted, no fade
// running) and returns its picture; a null image when it never did.
juce::Image waitForStillScreen (juce::Rectangle<int> area);

// Waits until the screen area holds still and is painted (less than half of it black: until its first paint,
// which on a busy machine can come a while after it opened, an editor's window shows the black beneath it),
// and returns its picture; a null image when it never was.
juce::Image waitForPaintedScreen (juce::Rectangle<int> area);

// Waits until more than the share of the area differs from the picture taken before and the area holds
// still: a menu or a dialog has opened or gone, and its fade has finished.
bool waitForScreenChange (juce::Rectangle<int> area, const juce::Image& before, double share = 0.3);

// Waits until the editor's design area (at 100 %) holds still, clicks a design point, and waits until the
// area shows something else: the menu or dialog the click opens there, or the change it makes. A control
// that is not ready yet (the size button, until the host has confirmed the editor's first size) ignores the
// click: while nothing at all changes for a while, it clicks again.
::testing::AssertionResult clickShows (const vornaHost::HostedEditorWindow& window, juce::Point<int> point,
                                       juce::Rectangle<int> area, unsigned int button = 1);
} // namespace vornaTest
