// What a host learns of what plays after the input stops, through the built VORNA.vst3 in JUCE's VST3 hosting:
// the tail it reports.

#include "PluginHost.h"

#include <gtest/gtest.h>

namespace
{
// The tail the plug-in reports, in seconds: a fixed bound over all settings.
constexpr double reportedTailSeconds = 0.75;

constexpr double rate = 48000.0;
constexpr int blockSize = 512;

class HostTailAndStop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        juce::String error;
        loaded = vornaHost::loadPlugin (vornaHost::findVornaBundle(), rate, blockSize, error);
        ASSERT_NE (loaded.instance, nullptr) << error;
    }

    void TearDown() override
    {
        if (loaded.instance != nullptr)
            loaded.instance->releaseResources();
    }

    void prepare (double sampleRate)
    {
        auto& plugin = *loaded.instance;
        plugin.releaseResources();
        plugin.setPlayConfigDetails (2, 2, sampleRate, blockSize);
        plugin.prepareToPlay (sampleRate, blockSize);
    }

    vornaHost::LoadedPlugin loaded;
};
} // namespace

TEST_F (HostTailAndStop, ReportsItsTailAtEveryRate)
{
    // JUCE's hosting asks the plug-in's getTailSamples and divides by the rate.
    for (double sampleRate : { 44100.0, 48000.0 })
    {
        prepare (sampleRate);
        const double tail = loaded.instance->getTailLengthSeconds();
        EXPECT_EQ (std::lround (tail * sampleRate), std::lround (reportedTailSeconds * sampleRate)) << sampleRate << " Hz";
        EXPECT_EQ (loaded.instance->getLatencySamples(), 0);
    }
}
