#pragma once

#include "PluginHost.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace vornaTest
{
// Parameter names and values as typed into the host.
using Values = std::vector<std::pair<const char*, const char*>>;

// The built VST3 at a given rate and block size, fed a stereo sine from start(); values typed as a user types them into the host
// reach it with the next block.
struct SinePlayer
{
    SinePlayer (double r, int block)
        : rate (r)
        , blockSize (block)
    {
        juce::String error;
        loaded = vornaHost::loadPlugin (vornaHost::findVornaBundle(), rate, blockSize, error);
        EXPECT_NE (loaded.instance, nullptr) << error;
        if (loaded.instance == nullptr)
            return;
        loaded.instance->setBusesLayout (vornaTest::makeLayout (juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo()));
        loaded.instance->prepareToPlay (rate, blockSize);
    }

    // Every parameter back at its default and a new sine from its start.
    void start (double frequency, float amplitude = 0.5f)
    {
        setDefaults();
        position = 0;
        signal.setSize (2, (int) (rate * 1.2));
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < signal.getNumSamples(); ++i)
                signal.setSample (c, i, amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * frequency * i / rate + c * 0.7));
    }

    ~SinePlayer()
    {
        if (loaded.instance != nullptr)
            loaded.instance->releaseResources();
    }

    juce::AudioProcessorParameter* parameterNamed (const juce::String& name) const
    {
        for (auto* p : loaded.instance->getParameters())
            if (p->getName (100) == name)
                return p;

        return nullptr;
    }

    void setDefaults()
    {
        for (auto* p : loaded.instance->getParameters())
            p->setValueNotifyingHost (p->getDefaultValue());
    }

    void set (const Values& values)
    {
        for (const auto& [name, text] : values)
            if (auto* p = parameterNamed (name))
                p->setValueNotifyingHost (p->getValueForText (text));
    }

    // The values set so far held from the next sample on, with nothing left of what played before: the plug-in
    // takes them with a block of silence and is then started again, as a host does on a stop.
    void holdFromHere()
    {
        juce::AudioBuffer<float> silence (2, blockSize);
        silence.clear();
        vornaHost::processInBlocks (*loaded.instance, silence, blockSize);
        loaded.instance->reset();
    }

    // The next `seconds`, whole blocks: the output.
    juce::AudioBuffer<float> play (double seconds) { return playBlocks (juce::jmax (1, (int) (rate * seconds) / blockSize)); }

    // The fewest whole blocks that last at least `seconds`: a change made after them lands on the first block
    // boundary at or after that time.
    int blocksFor (double seconds) const { return (int) std::ceil (rate * seconds / blockSize - 1.0e-9); }

    juce::AudioBuffer<float> playBlocks (int blocks)
    {
        const int n = blocks * blockSize;
        juce::AudioBuffer<float> part (2, n);
        for (int c = 0; c < 2; ++c)
            part.copyFrom (c, 0, signal, c, position, n);
        vornaHost::processInBlocks (*loaded.instance, part, blockSize);
        position += n;
        return part;
    }

    // Any stereo input through the plug-in in host blocks, with `beforeBlock` called with the first sample of
    // each block (the place for automation: the host hands one value per parameter and block).
    juce::AudioBuffer<float> render (juce::AudioBuffer<float> input, const std::function<void (int)>& beforeBlock)
    {
        juce::MidiBuffer midi;

        for (int done = 0; done < input.getNumSamples(); done += blockSize)
        {
            beforeBlock (done);
            juce::AudioBuffer<float> block (input.getArrayOfWritePointers(), 2, done, juce::jmin (blockSize, input.getNumSamples() - done));
            loaded.instance->processBlock (block, midi);
        }

        return input;
    }

    double rate;
    int blockSize;
    vornaHost::LoadedPlugin loaded;
    juce::AudioBuffer<float> signal;
    int position = 0;
};

// The loudest 5 ms: the largest RMS over any 5 ms window of either channel.
inline float envelopeOf (const juce::AudioBuffer<float>& b, double rate)
{
    const int window = (int) (rate * 0.005);
    float loudest = 0.0f;
    for (int c = 0; c < b.getNumChannels(); ++c)
        for (int i = 0; i + window <= b.getNumSamples(); i += juce::jmax (1, window / 8))
            loudest = juce::jmax (loudest, b.getRMSLevel (c, i, window));
    return loudest;
}

// The 5 ms RMS of both channels together, for a window starting at every sample. Both channels at once (the
// second sine is 0.7 rad later) keep the ripple of a 5 ms window on a low sine small.
inline std::vector<float> envelopeSeries (const juce::AudioBuffer<float>& b, double rate)
{
    const int window = (int) (rate * 0.005);
    std::vector<double> energy ((size_t) b.getNumSamples() + 1, 0.0);

    for (int i = 0; i < b.getNumSamples(); ++i)
    {
        double e = 0.0;
        for (int c = 0; c < b.getNumChannels(); ++c)
            e += (double) b.getSample (c, i) * b.getSample (c, i);
        energy[(size_t) i + 1] = energy[(size_t) i] + e;
    }

    std::vector<float> series;
    for (size_t i = 0; i + (size_t) window < energy.size(); ++i)
        series.push_back ((float) std::sqrt (std::max (0.0, energy[i + (size_t) window] - energy[i]) / (window * b.getNumChannels())));
    return series;
}
} // namespace vornaTest
