#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace vornaTest
{
// The temporary HOME this test program runs under.
juce::File getTestHome();

// One main input bus and one main output bus.
juce::AudioProcessor::BusesLayout makeLayout (const juce::AudioChannelSet& in, const juce::AudioChannelSet& out);

// Pumps the message loop for a while so that timers and posted calls run. What it achieves depends on how
// busy the machine is: tests wait for the state they check with the functions below instead.
void runMessageLoop (int milliseconds);

// How long a test waits at most for a state it expects: far beyond what any step takes on a loaded machine,
// so it only runs out when the state never comes.
constexpr int patientWaitMs = 10000;

// Pumps the message loop in small steps until the condition holds or the time is up; returns the condition.
bool runMessageLoopUntil (const std::function<bool()>& condition, int timeoutMilliseconds = patientWaitMs);

// Pumps the message loop until every call posted so far has run, and the calls those post in turn (a few
// steps deep). A test that checks that a posted call did NOT do something checks after this.
bool runPostedCalls();

// Pumps the message loop until a timer started now with this interval has fired: every timer that was
// already running and due within the interval has fired by then.
bool runTimersDueWithin (int milliseconds);

// Puts a desktop window in front and pumps the message loop until it has the keyboard focus, asking again
// while the display has not mapped it yet. Returns whether it has the focus.
bool bringToFrontWithFocus (juce::Component& window);
} // namespace vornaTest
