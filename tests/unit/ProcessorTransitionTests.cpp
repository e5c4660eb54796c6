// The processor going from one setting to another while it plays, as users and hosts change it: an A/B switch, a
// preset load, a project restored, automation of two values in one block, and A/B switches and restores in quick
// succession. None peaks more than 1 dB above the louder of the two settings at rest, and a run of jumps ends on
// the newest; restoring the state in place changes no sample.

#include "ProcessorChainSupport.h"

#include <gtest/gtest.h>

using namespace chainTest;

namespace
{
struct Values
{
    const char* name;
    std::vector<std::pair<const char*, float>> values;
};

void setValues (VornaAudioProcessor& p, const Values& v)
{
    for (const auto& [id, value] : v.values)
    {
        auto* parameter = p.getParameterState().getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }
}

struct Player
{
    explicit Player (double sampleRate = 48000.0, int block = 256, float amplitude = 0.5f, double seconds = 8.0)
        : rate (sampleRate)
        , blockSize (block)
    {
        prepare (processor, rate, blockSize);
        signal.assign (2, std::vector<float> ((size_t) (rate * seconds)));

        for (size_t c = 0; c < 2; ++c)
            for (size_t i = 0; i < signal[c].size(); ++i)
                signal[c][i] = amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 220.0 * (double) i / rate + (double) c * 0.7);
    }

    // Plays `seconds` (whole blocks, at least one) and returns the peak over it.
    float play (double seconds)
    {
        const int n = std::max (1, (int) std::ceil (rate * seconds / blockSize - 1.0e-9)) * blockSize;
        EXPECT_LE ((size_t) (position + n), signal[0].size());
        size_t next = 0;
        processInBlocks (processor, signal, position, n, { blockSize }, next);
        const float peak = peakOf (signal, position, position + n);
        position += n;
        return peak;
    }

    struct Change
    {
        float steadyBefore, during, steadyAfter;
    };

    // Plays the settings in place to rest, makes the change between two blocks, plays through it and to rest.
    template <typename MakeChange>
    Change measure (MakeChange&& change)
    {
        play (0.2);
        const float before = play (0.1);
        change();
        const float during = play (0.15);
        play (0.1);
        return { before, during, play (0.1) };
    }

    double rate;
    int blockSize;
    VornaAudioProcessor processor;
    std::vector<std::vector<float>> signal;
    int position = 0;
};

const std::pair<Values, Values> opposingSettings[] = {
    { { "level +12 / output -12", { { "vornaLevel", 12.0f }, { "outputGain", -12.0f } } },
      { "level -12 / output +12", { { "vornaLevel", -12.0f }, { "outputGain", 12.0f } } } },
    { { "input +18 / output -18, drive 0", { { "inputGain", 18.0f }, { "outputGain", -18.0f }, { "vornaDrive", 0.0f } } },
      { "input -18 / output +18, drive 0", { { "inputGain", -18.0f }, { "outputGain", 18.0f }, { "vornaDrive", 0.0f } } } },
    { { "aggro at output +30", { { "limiterButton", 2.0f }, { "outputGain", 30.0f } } },
      { "limiter off at 0 dB", { { "limiterButton", 0.0f }, { "outputGain", 0.0f } } } },
};

void expectBounded (const Player::Change& c, const std::string& what)
{
    EXPECT_LE (c.during, std::max (c.steadyBefore, c.steadyAfter) * oneDecibel)
        << what << ": steady " << c.steadyBefore << " / " << c.steadyAfter << ", during the change " << c.during;
}
} // namespace

TEST (ProcessorTransitions, AnABSwitchNeverPeaksAboveTheLouderSlot)
{
    for (const auto& settings : opposingSettings)
    {
        const auto& a = settings.first;
        const auto& b = settings.second;
        Player player;
        auto& slots = player.processor.getSlotBank();
        setValues (player.processor, a);
        slots.switchToSlotB();
        setValues (player.processor, b);

        expectBounded (player.measure ([&] { slots.switchToSlotA(); }), std::string ("B to A, ") + a.name);
        expectBounded (player.measure ([&] { slots.switchToSlotB(); }), std::string ("A to B, ") + b.name);
    }
}

TEST (ProcessorTransitions, AutomationOfBothValuesInOneBlockNeverPeaksAboveEither)
{
    for (const auto& settings : opposingSettings)
    {
        const auto& a = settings.first;
        const auto& b = settings.second;
        Player player;
        setValues (player.processor, a);
        expectBounded (player.measure ([&] { setValues (player.processor, b); }), std::string ("to ") + b.name);
        expectBounded (player.measure ([&] { setValues (player.processor, a); }), std::string ("to ") + a.name);
    }
}

TEST (ProcessorTransitions, ARestoredProjectNeverPeaksAboveEitherAndTheSameStateChangesNoSample)
{
    for (const auto& settings : opposingSettings)
    {
        const auto& a = settings.first;
        const auto& b = settings.second;
        Player player;
        setValues (player.processor, a);
        juce::MemoryBlock stateA;
        player.processor.getStateInformation (stateA);
        setValues (player.processor, b);

        expectBounded (player.measure ([&] { player.processor.setStateInformation (stateA.getData(), (int) stateA.getSize()); }),
                       std::string ("restoring ") + a.name);

        // The same state restored again while it plays: sample for sample what plays without the restore.
        Player reference;
        reference.processor.setStateInformation (stateA.getData(), (int) stateA.getSize());
        Player restored;
        restored.processor.setStateInformation (stateA.getData(), (int) stateA.getSize());
        reference.play (0.3);
        restored.play (0.3);
        const int from = restored.position;
        restored.processor.setStateInformation (stateA.getData(), (int) stateA.getSize());
        reference.play (0.1);
        restored.play (0.1);

        for (size_t c = 0; c < 2; ++c)
            for (int i = from; i < restored.position; ++i)
                ASSERT_EQ (restored.signal[c][(size_t) i], reference.signal[c][(size_t) i]) << a.name << ", sample " << i;
    }
}

TEST (ProcessorTransitions, LoadingEachFactoryPresetAfterAnotherNeverPeaksAboveBoth)
{
    Player player;
    auto& store = player.processor.getPresetStore();
    const auto tags = store.getAllPresetTags();
    juce::StringArray factory;

    for (const auto& t : tags)
        if (t.startsWith ("Factory/"))
            factory.add (t);

    ASSERT_GE (factory.size(), 10);
    ASSERT_TRUE (store.loadPresetFile (store.getFileForPresetTag (factory[0])));

    for (int i = 1; i <= factory.size(); ++i)
    {
        const auto& tag = factory[i % factory.size()];
        expectBounded (player.measure ([&] { ASSERT_TRUE (store.loadPresetFile (store.getFileForPresetTag (tag))); }),
                       (factory[i - 1] + " to " + tag).toStdString());
    }
}

namespace
{
// Settings whose in-between settings are far louder than either, each with the level it is played at.
struct FarApart
{
    Values a, b;
    float amplitude;
};

const FarApart farApart[] = {
    { { "input -30, drive 0", { { "inputGain", -30.0f }, { "vornaDrive", 0.0f } } },
      { "input +30, drive 10, output -30", { { "inputGain", 30.0f }, { "vornaDrive", 10.0f }, { "outputGain", -30.0f } } },
      0.5f },
    { { "drive 0, output +6, limiter on", { { "vornaDrive", 0.0f }, { "outputGain", 6.0f }, { "limiterButton", 1.0f } } },
      { "drive 10, input +12, output -6, limiter on",
        { { "vornaDrive", 10.0f }, { "inputGain", 12.0f }, { "outputGain", -6.0f }, { "limiterButton", 1.0f } } },
      0.1f },
};

enum class JumpBy
{
    abSwitch,
    restore
};

// A processor that jumps between the two settings as a user or host makes it jump.
struct Jumper
{
    Jumper (JumpBy how, const FarApart& settings, double rate, int blockSize)
        : player (rate, blockSize, settings.amplitude, 2.0)
        , by (how)
    {
        auto& p = player.processor;

        if (by == JumpBy::restore)
        {
            setValues (p, settings.a);
            p.getStateInformation (states[0]);
            setValues (p, settings.b);
            p.getStateInformation (states[1]);
        }
        else
        {
            setValues (p, settings.a);
            p.getSlotBank().switchToSlotB();
            setValues (p, settings.b);
        }

        jumpTo (0);
    }

    void jumpTo (int which)
    {
        auto& p = player.processor;

        if (by == JumpBy::restore)
            p.setStateInformation (states[which].getData(), (int) states[which].getSize());
        else if (which == 0)
            p.getSlotBank().switchToSlotA();
        else
            p.getSlotBank().switchToSlotB();
    }

    Player player;
    JumpBy by;
    juce::MemoryBlock states[2];
};

// A processor that played one setting all along, up to `end` and 50 ms beyond.
std::vector<std::vector<float>> playAlone (const FarApart& settings, const Values& values, double rate, int blockSize, int end)
{
    Player alone (rate, blockSize, settings.amplitude, 2.0);
    setValues (alone.processor, values);

    while (alone.position < end)
        alone.play (0.0);

    alone.play (0.05);
    return alone.signal;
}

// Jumps from the first setting at rest to the second and on, alternately, at the given times (ms after the first
// jump; each with the next block). The peak from the first jump on against both settings at rest, and the last
// 50 ms, half a second after the last jump, against processors that played either setting all along: a limiter
// that caught the settling of a jump lets go over its release, so the newest setting is reached gradually.
void expectRepeatedJumpsBounded (JumpBy by, const FarApart& settings, double rate, int blockSize, const std::vector<double>& ms)
{
    Jumper jumper (by, settings, rate, blockSize);
    auto& player = jumper.player;
    player.play (0.15);
    const float steadyA = player.play (0.05);
    jumper.jumpTo (1);
    player.play (0.15);
    const float steadyB = player.play (0.05);
    jumper.jumpTo (0);
    player.play (0.15);

    const int first = player.position;
    float during = 0.0f;

    for (size_t k = 0; k < ms.size(); ++k)
    {
        while (player.position < first + (int) std::lround (ms[k] * rate / 1000.0))
            during = std::max (during, player.play (0.0));

        jumper.jumpTo (k % 2 == 0 ? 1 : 0);
    }

    during = std::max (during, player.play (0.15));
    player.play (0.3);
    const int end = player.position;
    player.play (0.05);

    const bool endsOnB = ms.size() % 2 == 1;
    const auto newest = playAlone (settings, endsOnB ? settings.b : settings.a, rate, blockSize, end);
    const auto older = playAlone (settings, endsOnB ? settings.a : settings.b, rate, blockSize, end);
    float fromNewest = 0.0f, apart = 0.0f;

    for (size_t c = 0; c < 2; ++c)
        for (int i = end; i < player.position; ++i)
        {
            fromNewest = std::max (fromNewest, std::abs (player.signal[c][(size_t) i] - newest[c][(size_t) i]));
            apart = std::max (apart, std::abs (older[c][(size_t) i] - newest[c][(size_t) i]));
        }

    const std::string what = std::string (by == JumpBy::restore ? "restores" : "A/B switches") + " between " + settings.a.name + " and " + settings.b.name + ", " + std::to_string (ms.size()) + " jumps over " + std::to_string ((int) ms.back()) + " ms at " + std::to_string ((int) rate) + " Hz in blocks of " + std::to_string (blockSize);
    EXPECT_LE (during, std::max (steadyA, steadyB) * oneDecibel) << what << ": steady " << steadyA << " / " << steadyB << ", during " << during;
    EXPECT_LE (fromNewest, apart * 0.1f) << what << ": the end lies " << fromNewest << " from the newest setting, " << apart << " between the two";
}
} // namespace

TEST (ProcessorTransitions, ASecondJumpDuringTheCrossfadeNeverPeaksAboveEitherSetting)
{
    for (JumpBy by : { JumpBy::abSwitch, JumpBy::restore })
        for (const auto& settings : farApart)
            for (double gap : { 1.0, 5.0, 10.0, 19.0 })
                expectRepeatedJumpsBounded (by, settings, 48000.0, 256, { 0.0, gap });
}

TEST (ProcessorTransitions, EightJumpsInQuickSuccessionNeverPeakAboveEitherSetting)
{
    const std::vector<double> burst { 0.0, 1.0, 9.0, 12.0, 27.0, 29.0, 36.0, 50.0 };
    const std::pair<double, int> runs[] = { { 48000.0, 1 }, { 44100.0, 64 }, { 48000.0, 512 }, { 192000.0, 512 }, { 384000.0, 4096 } };

    for (JumpBy by : { JumpBy::abSwitch, JumpBy::restore })
        for (const auto& [rate, blockSize] : runs)
            expectRepeatedJumpsBounded (by, farApart[by == JumpBy::restore ? 0 : 1], rate, blockSize, burst);
}
