// What a host learns of what plays after the input stops, through the built VORNA.vst3 in JUCE's VST3 hosting:
// the tail it reports, and a stop (IAudioProcessor::setProcessing (false), then (true), as hosts do on stop and
// on seeking) that clears what was playing.

#include "PluginHost.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"

#include <gtest/gtest.h>

namespace
{
// The tail the plug-in reports, in seconds: a fixed bound over all settings.
constexpr double reportedTailSeconds = 0.75;

constexpr double rate = 48000.0;
constexpr int blockSize = 512;

juce::AudioBuffer<float> sine (int numSamples, float level)
{
    juce::AudioBuffer<float> b (2, numSamples);
    for (int i = 0; i < numSamples; ++i)
        for (int c = 0; c < 2; ++c)
            b.setSample (c, i, level * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * i / rate));
    return b;
}

juce::AudioBuffer<float> silence (int numSamples)
{
    juce::AudioBuffer<float> b (2, numSamples);
    b.clear();
    return b;
}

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

    // Sets a parameter from its text, as a host's automation would; it reaches the plug-in with the next block.
    void set (const juce::String& name, const juce::String& text)
    {
        for (auto* p : loaded.instance->getParameters())
            if (p->getName (100) == name)
                return p->setValueNotifyingHost (p->getValueForText (text));

        FAIL() << "no parameter " << name;
    }

    // Sets a parameter and prepares the plug-in afresh with it in place: no ramp, nothing playing.
    void prepareWith (const juce::String& name, const juce::String& text)
    {
        prepare (rate);
        set (name, text);
        process (silence (16));
        prepare (rate);
    }

    // The host's stop and start, straight on the plug-in's audio processor. JUCE's own hosted reset() would also
    // deactivate and reactivate the component, which prepares the plug-in afresh.
    void stopAndStart()
    {
        struct ComponentOf : juce::ExtensionsVisitor
        {
            void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
            Steinberg::Vst::IComponent* component = nullptr;
        } visitor;

        loaded.instance->getExtensions (visitor);
        auto* component = visitor.component;
        ASSERT_NE (component, nullptr);
        Steinberg::Vst::IAudioProcessor* audio = nullptr;
        ASSERT_EQ (component->queryInterface (Steinberg::Vst::IAudioProcessor_iid, (void**) &audio), Steinberg::kResultOk);
        ASSERT_NE (audio, nullptr);
        EXPECT_EQ (audio->setProcessing (false), Steinberg::kResultOk);
        EXPECT_EQ (audio->setProcessing (true), Steinberg::kResultOk);
        audio->release();
    }

    juce::AudioBuffer<float> process (juce::AudioBuffer<float> signal)
    {
        vornaHost::processInBlocks (*loaded.instance, signal, blockSize);
        return signal;
    }

    vornaHost::LoadedPlugin loaded;
};

float peakOf (const juce::AudioBuffer<float>& b, int start, int length)
{
    return juce::jmax (b.getMagnitude (0, start, length), b.getMagnitude (1, start, length));
}
} // namespace

TEST_F (HostTailAndStop, ReportsItsTailAtEveryRate)
{
    // JUCE's hosting asks the plug-in's getTailSamples and divides by the rate.
    for (double sampleRate : { 44100.0, 48000.0 })
    {
        prepare (sampleRate);
        const double tail = loaded.instance->getTailLengthSeconds();
        EXPECT_EQ (std::lround (tail * sampleRate), std::lround (reportedTailSeconds * sampleRate)) << sampleRate << " Hz";
    }
}

TEST_F (HostTailAndStop, AStopClearsWhatWasPlaying)
{
    // A phase delay of 6 ms at full mix holds the last 6 ms of the wet signal, and the filters ring: without the
    // stop, silence brings them back; after it, silence is silent from its first sample.
    for (bool stop : { true, false })
    {
        SCOPED_TRACE (stop ? "with a stop" : "without a stop");
        prepare (rate);
        set ("Delay (ms)", "6");
        set ("Global Mix", "100");
        process (vornaHost::makeTestSignal (2, rate, 0.5));

        if (stop)
            stopAndStart();

        const auto after = process (silence (4800));
        const int firstFifteenMs = (int) (0.015 * rate);

        if (stop)
            EXPECT_EQ (peakOf (after, 0, after.getNumSamples()), 0.0f);
        else
            EXPECT_GT (peakOf (after, 0, firstFifteenMs), 1.0e-3f);
    }
}

TEST_F (HostTailAndStop, AStopDuringARampStartsAtTheNewSetting)
{
    // Output falls by 18 dB; one short block starts its 20 ms ramp, then the host stops. The sine after the
    // stop is at the new level from its first block on: exactly what a plug-in prepared at that level plays.
    const auto steady = sine (2048, 0.25f);
    prepareWith ("Output", "-18");
    const auto fresh = process (steady);

    for (bool stop : { true, false })
    {
        SCOPED_TRACE (stop ? "with a stop" : "without a stop");
        prepareWith ("Output", "0");
        process (sine (4800, 0.25f));
        set ("Output", "-18");
        process (sine (128, 0.25f));

        if (stop)
            stopAndStart();

        const auto out = process (steady);
        float largestDifference = 0.0f;
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < out.getNumSamples(); ++i)
                largestDifference = juce::jmax (largestDifference, std::abs (out.getSample (c, i) - fresh.getSample (c, i)));

        if (stop)
            EXPECT_EQ (largestDifference, 0.0f);
        else
            EXPECT_GT (largestDifference, 0.01f); // still fading down from 0 dB
    }
}
