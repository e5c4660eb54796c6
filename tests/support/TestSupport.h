#pragma once

#include <juce_events/juce_events.h>

namespace vornaTest
{
// The temporary HOME this test program runs under.
juce::File getTestHome();

// Pumps the message loop for a while so that timers and posted calls run.
void runMessageLoop (int milliseconds);
} // namespace vornaTest
