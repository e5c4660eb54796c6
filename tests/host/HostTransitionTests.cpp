// The built VST3 going from one setting to another while it plays, as a host changes it: a project restored,
// automation of two values in the same block, Tone and Mode automated, and restores in quick succession. The
// output during the change peaks no more than 1 dB above the louder of the two settings at rest.

#include "PluginHost.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 256;

struct Setting
{
    const char* name;
    std::vector<std::pair<const char*, const char*>> values; // parameter name, value as typed into the host
};

const std::pair<Setting, Setting> opposingSettings[] = {
    { { "Level +12 / Output -12", { { "Level", "12" }, { "Output", "-12" } } },
      { "Level -12 / Output +12", { { "Level", "-12" }, { "Output", "12" } } } },
    { { "Input +18 / Output -18, Drive 0", { { "Input", "18" }, { "Output", "-18" }, { "Drive", "0" } } },
      { "Input -18 / Output +18, Drive 0", { { "Input", "-18" }, { "Output", "18" }, { "Drive", "0" } } } },
    { { "Aggro at Output +30", { { "Limiter Mode", "Aggro" }, { "Output", "30" } } },
      { "limiter Off at 0 dB", { { "Limiter Mode", "Off" }, { "Output", "0" } } } },
};

class HostTransitions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        juce::String error;
        loaded = vornaHost::loadPlugin (vornaHost::findVornaBundle(), rate, blockSize, error);
        ASSERT_NE (loaded.instance, nullptr) << error;
        ASSERT_TRUE (loaded.instance->setBusesLayout (vornaTest::makeLayout (juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo())));
        loaded.instance->prepareToPlay (rate, blockSize);
        signal.setSize (2, (int) rate * 4);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < signal.getNumSamples(); ++i)
                signal.setSample (c, i, 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 220.0 * i / rate + c * 0.7));
    }

    // Every parameter back at its default, then the setting.
    void start (const Setting& s)
    {
        position = 0;

        for (auto* p : loaded.instance->getParameters())
            p->setValueNotifyingHost (p->getDefaultValue());

        set (s);
    }

    // Values are typed as a user types them into the host; they reach the plug-in with the next block.
    void set (const Setting& s)
    {
        for (const auto& [name, text] : s.values)
        {
            auto* parameter = parameterNamed (name);
            ASSERT_NE (parameter, nullptr) << name;
            parameter->setValueNotifyingHost (parameter->getValueForText (text));
            const auto shown = parameter->getText (parameter->getValue(), 100);
            const juce::String typed (text);

            if (typed.containsOnly ("-0123456789."))
                EXPECT_NEAR (shown.getFloatValue(), typed.getFloatValue(), 0.01f) << name;
            else
                EXPECT_EQ (shown, typed) << name;
        }
    }

    juce::AudioProcessorParameter* parameterNamed (const juce::String& name)
    {
        for (auto* p : loaded.instance->getParameters())
            if (p->getName (100) == name)
                return p;

        return nullptr;
    }

    // The next `seconds` of the test signal through the plug-in (the signal itself stays as it is, so every
    // start plays the same sine); the output's peak.
    float play (double seconds)
    {
        const int n = (int) (rate * seconds) / blockSize * blockSize;
        EXPECT_LE (position + n, signal.getNumSamples());
        juce::AudioBuffer<float> part (2, n);
        for (int c = 0; c < 2; ++c)
            part.copyFrom (c, 0, signal, c, position, n);
        vornaHost::processInBlocks (*loaded.instance, part, blockSize);
        position += n;
        return part.getMagnitude (0, n);
    }

    // Plays to rest, makes the change between two blocks, plays through it and to rest.
    template <typename MakeChange>
    void expectBounded (MakeChange&& change, const std::string& what)
    {
        play (0.2);
        const float before = play (0.1);
        change();
        const float during = play (0.15);
        play (0.1);
        const float after = play (0.1);
        EXPECT_LE (during, std::max (before, after) * 1.1220185f) << what << ": steady " << before << " / " << after << ", during " << during;
    }

    void TearDown() override
    {
        if (loaded.instance != nullptr)
            loaded.instance->releaseResources();
    }

    vornaHost::LoadedPlugin loaded;
    juce::AudioBuffer<float> signal;
    int position = 0;
};
} // namespace

TEST_F (HostTransitions, ARestoredProjectNeverPeaksAboveEitherSetting)
{
    for (const auto& settings : opposingSettings)
    {
        const auto& a = settings.first;
        const auto& b = settings.second;
        start (a);
        play (0.05);
        juce::MemoryBlock stateA;
        loaded.instance->getStateInformation (stateA);
        set (b);

        expectBounded ([&] { loaded.instance->setStateInformation (stateA.getData(), (int) stateA.getSize()); },
                       std::string ("restoring ") + a.name + " over " + b.name);
    }
}

TEST_F (HostTransitions, AutomationOfTwoValuesInOneBlockNeverPeaksAboveEither)
{
    for (const auto& settings : opposingSettings)
    {
        const auto& a = settings.first;
        const auto& b = settings.second;
        start (a);
        expectBounded ([&] { set (b); }, std::string ("to ") + b.name);
        expectBounded ([&] { set (a); }, std::string ("to ") + a.name);
    }
}

// Tone turned fully down in one step (a controller or a host's lane) and Mode switched at a low level: their
// filters' corners move over 20 ms, so neither rings above the signal.
TEST_F (HostTransitions, ToneAndModeAutomationNeverRings)
{
    const Setting bright { "Tone 10", { { "Tone", "10" } } };
    const Setting dark { "Tone 0", { { "Tone", "0" } } };
    start (bright);
    expectBounded ([&] { set (dark); }, "Tone 10 to 0");
    expectBounded ([&] { set (bright); }, "Tone 0 to 10");

    auto* mode = parameterNamed ("Mode");
    ASSERT_NE (mode, nullptr);
    start ({ "Input -20, Drive 0", { { "Input", "-20" }, { "Drive", "0" } } });
    expectBounded ([&] { mode->setValueNotifyingHost (1.0f); }, "Modern to Vintage");
    EXPECT_EQ (mode->getText (mode->getValue(), 100), "Vintage");
    expectBounded ([&] { mode->setValueNotifyingHost (0.0f); }, "Vintage to Modern");
}

// Restores in quick succession (a host undoing twice, presets stepped at key-repeat speed) between settings whose
// in-between settings are far louder than either: two 10 ms apart, then eight 5 to 11 ms apart, each with the
// next block. None peaks above the louder setting, and the output ends on the newest.
TEST_F (HostTransitions, RestoresInQuickSuccessionNeverPeakAboveEitherSetting)
{
    const Setting a { "Input -30, Drive 0", { { "Input", "-30" }, { "Drive", "0" } } };
    const Setting b { "Input +30, Drive 10, Output -30", { { "Input", "30" }, { "Drive", "10" }, { "Output", "-30" } } };
    juce::MemoryBlock states[2];
    start (b);
    loaded.instance->getStateInformation (states[1]);
    start (a);
    loaded.instance->getStateInformation (states[0]);

    auto restore = [&] (int which) { loaded.instance->setStateInformation (states[which].getData(), (int) states[which].getSize()); };
    const double block = blockSize / rate;

    play (0.2);
    const float steadyA = play (0.1);
    restore (1);
    play (0.2);
    const float steadyB = play (0.1);
    restore (0);
    play (0.2);

    for (const std::vector<int>& blocksBetween : { std::vector<int> { 2 }, std::vector<int> { 1, 2, 1, 2, 1, 2, 1 } })
    {
        float during = 0.0f;
        int which = 1;

        for (int blocks : blocksBetween)
        {
            restore (which);
            which = 1 - which;
            during = std::max (during, play ((blocks + 0.5) * block));
        }

        restore (which);
        during = std::max (during, play (0.15));
        play (0.1);
        const float after = play (0.1);
        const float newest = which == 0 ? steadyA : steadyB;

        EXPECT_LE (during, std::max (steadyA, steadyB) * 1.1220185f)
            << blocksBetween.size() + 1 << " restores: steady " << steadyA << " / " << steadyB << ", during " << during;
        EXPECT_NEAR (after, newest, newest * 0.01f) << blocksBetween.size() + 1 << " restores end on the newest setting";
    }
}

namespace
{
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
    void start (double frequency)
    {
        for (auto* p : loaded.instance->getParameters())
            p->setValueNotifyingHost (p->getDefaultValue());

        position = 0;
        signal.setSize (2, (int) (rate * 1.2));
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < signal.getNumSamples(); ++i)
                signal.setSample (c, i, 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * frequency * i / rate + c * 0.7));
    }

    ~SinePlayer()
    {
        if (loaded.instance != nullptr)
            loaded.instance->releaseResources();
    }

    void set (const std::vector<std::pair<const char*, const char*>>& values)
    {
        for (const auto& [name, text] : values)
            for (auto* p : loaded.instance->getParameters())
                if (p->getName (100) == name)
                    p->setValueNotifyingHost (p->getValueForText (text));
    }

    // The next `seconds`, whole blocks: the output.
    juce::AudioBuffer<float> play (double seconds)
    {
        const int n = juce::jmax (1, (int) (rate * seconds) / blockSize) * blockSize;
        juce::AudioBuffer<float> part (2, n);
        for (int c = 0; c < 2; ++c)
            part.copyFrom (c, 0, signal, c, position, n);
        vornaHost::processInBlocks (*loaded.instance, part, blockSize);
        position += n;
        return part;
    }

    double rate;
    int blockSize;
    vornaHost::LoadedPlugin loaded;
    juce::AudioBuffer<float> signal;
    int position = 0;
};

// The loudest 5 ms: the largest RMS over any 5 ms window of either channel.
float envelopeOf (const juce::AudioBuffer<float>& b, double rate)
{
    const int window = (int) (rate * 0.005);
    float loudest = 0.0f;
    for (int c = 0; c < b.getNumChannels(); ++c)
        for (int i = 0; i + window <= b.getNumSamples(); i += juce::jmax (1, window / 8))
            loudest = juce::jmax (loudest, b.getRMSLevel (c, i, window));
    return loudest;
}
} // namespace

// Filters Placement switched and a cutoff stepped as hosts and players drive it, at every rate and at block sizes
// from 1 to 4096: the change peaks no more than 1 dB above the louder of its two ends, and its 5 ms envelope no more
// than 1 dB (a placement) or 1.5 dB (a cutoff) above.
TEST (HostFilterMoves, PlacementAndCutoffStepsNeverPop)
{
    using Values = std::vector<std::pair<const char*, const char*>>;
    const struct
    {
        const char* name;
        double frequency;
        Values base, from, to;
        float envelopeAllowance;
    } cases[] = {
        { "placement post -> pre, HPF 500, LPF 1k, drive 10", 40.0, { { "HPF", "500" }, { "LPF", "1000" }, { "Drive", "10" } }, { { "Filters Placement", "Post Pedal" } }, { { "Filters Placement", "Pre Pedal" } }, 1.1220185f },
        { "placement pre -> post, telephone", 110.0, { { "HPF", "800" }, { "LPF", "1500" }, { "Drive", "10" } }, { { "Filters Placement", "Pre Pedal" } }, { { "Filters Placement", "Post Pedal" } }, 1.1220185f },
        { "HPF 20 -> 5k", 40.0, {}, { { "HPF", "20" } }, { { "HPF", "5000" } }, 1.1885022f },
        { "LPF 20k -> 100", 8000.0, {}, { { "LPF", "20000" } }, { { "LPF", "100" } }, 1.1885022f },
        { "LPF off -> 300", 8000.0, {}, { { "LPF", "Off" } }, { { "LPF", "300" } }, 1.1885022f },
    };
    const std::pair<double, int> runs[] = { { 44100.0, 1 }, { 44100.0, 64 }, { 44100.0, 512 }, { 44100.0, 4096 }, { 96000.0, 512 }, { 192000.0, 64 }, { 192000.0, 4096 } };

    for (const auto& [rate, block] : runs)
    {
        SinePlayer player (rate, block);
        if (player.loaded.instance == nullptr)
            return;

        for (const auto& c : cases)
        {
            player.start (c.frequency);
            player.set (c.base);
            player.set (c.from);
            player.play (0.3);
            const auto before = player.play (0.1);
            player.set (c.to);
            const auto during = player.play (0.15);
            player.play (0.1);
            const auto after = player.play (0.1);

            const float steadyPeak = juce::jmax (before.getMagnitude (0, before.getNumSamples()), after.getMagnitude (0, after.getNumSamples()));
            const float steadyEnvelope = juce::jmax (envelopeOf (before, rate), envelopeOf (after, rate));
            const float peak = during.getMagnitude (0, during.getNumSamples()), envelope = envelopeOf (during, rate);
            const std::string what = std::string (c.name) + " at " + std::to_string ((int) rate) + " Hz in blocks of " + std::to_string (block);
            std::printf ("  %-60s peak %+6.1f dB, envelope %+6.1f dB\n", what.c_str(), juce::Decibels::gainToDecibels (peak / steadyPeak),
                         juce::Decibels::gainToDecibels (envelope / steadyEnvelope));

            EXPECT_LE (peak, steadyPeak * 1.1220185f) << what << ": steady " << steadyPeak;
            EXPECT_LE (envelope, steadyEnvelope * c.envelopeAllowance) << what << ": steady envelope " << steadyEnvelope;
        }
    }
}
