#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace vornaTest
{
// The temporary HOME this test program runs under.
juce::File getTestHome();

// One main input bus and one main output bus.
juce::AudioProcessor::BusesLayout makeLayout (const juce::AudioChannelSet& in, const juce::AudioChannelSet& out);

// Pumps the message loop for a while so that timers and posted calls run.
void runMessageLoop (int milliseconds);
} // namespace vornaTest
