#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace vornaTest
{
// The temporary HOME this test program runs under.
juce::File getTestHome();

// One main input bus and one main output bus.
juce::AudioProcessor::BusesLayout makeLayout (const juce::AudioChannelSet& in, const juce::AudioChannelSet& out);

// Pumps the message loop for a while so that timers and posted calls run.
void runMessageLoop (int milliseconds);

// Pumps the message loop until the condition holds or the time is up; returns the condition. Keeps tests
// that wait for a timer independent of how busy the machine is.
bool runMessageLoopUntil (const std::function<bool()>& condition, int timeoutMilliseconds = 5000);
} // namespace vornaTest
