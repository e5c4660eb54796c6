// Hosts that send more samples than they announced: the built VST3 must take such a block without touching
// memory outside it, and sound as if the same samples had come in blocks of the announced size. JUCE's
// hosting hands the over-long block to the plug-in as it is.

#include "PluginHost.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace
{
struct OverlongCase
{
    double rate;
    int announced;
    int sent;
    int channels;
};

juce::String describe (const OverlongCase& c)
{
    return juce::String (c.channels == 1 ? "mono" : "stereo") + ", " + juce::String (c.rate) + " Hz, announced " + juce::String (c.announced) + ", sent " + juce::String (c.sent);
}

class OverlongBlocks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        juce::String error;
        loaded = vornaHost::loadPlugin (vornaHost::findVornaBundle(), 48000.0, 512, error);
        ASSERT_NE (loaded.instance, nullptr) << error;

        for (auto* p : loaded.instance->getParameters())
            if (p->getName (100) == "Drive")
                drive = p;

        ASSERT_NE (drive, nullptr);
    }

    void prepare (const OverlongCase& c)
    {
        auto& plugin = *loaded.instance;
        const auto set = c.channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
        plugin.releaseResources();
        ASSERT_TRUE (plugin.setBusesLayout (vornaTest::makeLayout (set, set)));
        plugin.prepareToPlay (c.rate, c.announced);
    }

    // Both renders start from the same state: Drive is carried into the processor first, and the chain is
    // prepared afresh after that, so no ramp or filter remembers the render before.
    void startFresh (const OverlongCase& c, float driveValue)
    {
        prepare (c);
        drive->setValueNotifyingHost (driveValue);
        juce::AudioBuffer<float> silence (c.channels, 16);
        silence.clear();
        juce::MidiBuffer midi;
        loaded.instance->processBlock (silence, midi);
        prepare (c);
    }

    // Runs the signal in blocks of `blockSize`; the Drive change reaches the plug-in with the block that
    // starts at sample `changeAt`.
    juce::AudioBuffer<float> render (const OverlongCase& c, int blockSize, int changeAt)
    {
        startFresh (c, 0.2f);
        auto signal = vornaHost::makeTestSignal (c.channels, c.rate, (3.0 * c.sent + c.announced / 2 + 7) / c.rate);
        juce::AudioBuffer<float> head (signal.getArrayOfWritePointers(), c.channels, 0, changeAt);
        juce::AudioBuffer<float> tail (signal.getArrayOfWritePointers(), c.channels, changeAt, signal.getNumSamples() - changeAt);

        vornaHost::processInBlocks (*loaded.instance, head, blockSize);
        drive->setValueNotifyingHost (0.9f);
        vornaHost::processInBlocks (*loaded.instance, tail, blockSize);
        return signal;
    }

    vornaHost::LoadedPlugin loaded;
    juce::AudioProcessorParameter* drive = nullptr;
};
} // namespace

TEST_F (OverlongBlocks, SoundAsTheSameSamplesInAnnouncedBlocks)
{
    const OverlongCase cases[] = {
        { 48000.0, 512, 1024, 2 },
        { 48000.0, 512, 4096, 2 },
        { 48000.0, 512, 1024, 1 },
        { 48000.0, 512, 4096, 1 },
        { 44100.0, 512, 1024, 2 },
        { 44100.0, 512, 4096, 2 },
        { 44100.0, 512, 1024, 1 },
        { 44100.0, 512, 4096, 1 },
        { 96000.0, 64, 4096, 2 },
        { 96000.0, 64, 4096, 1 },
        { 44100.0, 500, 1723, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (describe (c).toStdString());

        const auto expected = render (c, c.announced, c.sent);
        const auto actual = render (c, c.sent, c.sent);
        const auto stats = vornaHost::measure (actual);

        EXPECT_TRUE (stats.allFinite);
        EXPECT_GT (stats.peak, 0.01f);
        ASSERT_EQ (actual.getNumChannels(), expected.getNumChannels());

        for (int ch = 0; ch < actual.getNumChannels(); ++ch)
        {
            int firstDifference = -1;

            for (int i = 0; i < actual.getNumSamples() && firstDifference < 0; ++i)
                if (actual.getSample (ch, i) != expected.getSample (ch, i))
                    firstDifference = i;

            EXPECT_EQ (firstDifference, -1) << "channel " << ch;
        }
    }

    loaded.instance->releaseResources();
}
