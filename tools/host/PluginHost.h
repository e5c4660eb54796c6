#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace vornaHost
{
// The VST3 bundle to test: $VORNA_VST3_PATH when set, else ~/.vst3/VORNA.vst3.
juce::File findVornaBundle();

// The plug-in's interface-size settings file ("nolSig/Rescale-VORNA.settings" in the app-data folder).
juce::File interfaceSizeFile();

struct LoadedPlugin
{
    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};

// Scans the bundle and makes one instance, as a DAW does. Returns an empty instance and fills `error` on failure.
LoadedPlugin loadPlugin (const juce::File& bundle, double sampleRate, int blockSize, juce::String& error);

// The plug-in's own parameters: all that the host sees but those the VST3 wrapper adds itself (a bypass switch
// for a plug-in without one of its own, a program parameter for one with several programs). VORNA's Bypass is
// its own and doubles as the host's bypass switch, so it counts.
int countPluginParameters (juce::AudioPluginInstance& plugin);

struct SignalStats
{
    float peak = 0.0f;
    double rms = 0.0;
    bool allFinite = true;
    bool anySubnormal = false;
};

SignalStats measure (const juce::AudioBuffer<float>& buffer);

// Runs `signal` through the plug-in block by block, in place.
void processInBlocks (juce::AudioPluginInstance& plugin, juce::AudioBuffer<float>& signal, int blockSize);

// A test signal: a 220 Hz sine, a rising sweep and a burst of noise, -12 dBFS peak, the same on every channel.
juce::AudioBuffer<float> makeTestSignal (int numChannels, double sampleRate, double seconds);
} // namespace vornaHost
