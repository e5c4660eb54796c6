// The processor going from one setting to another while it plays, as users and hosts change it: an A/B switch, a
// preset load, a project restored, automation of two values in one block. None peaks more than 1 dB above the
// louder of the two settings at rest; restoring the state in place changes no sample.

#include "ProcessorChainSupport.h"

#include <gtest/gtest.h>

using namespace chainTest;

namespace
{
constexpr float oneDecibel = 1.1220185f;
constexpr double rate = 48000.0;
constexpr int blockSize = 256;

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
    Player()
    {
        prepare (processor, rate, blockSize);
        signal.assign (2, std::vector<float> ((size_t) rate * 8));

        for (size_t c = 0; c < 2; ++c)
            for (size_t i = 0; i < signal[c].size(); ++i)
                signal[c][i] = 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 220.0 * (double) i / rate + (double) c * 0.7);
    }

    // Plays `seconds` (whole blocks) and returns the peak over it.
    float play (double seconds)
    {
        const int n = (int) (rate * seconds) / blockSize * blockSize;
        EXPECT_LE ((size_t) (position + n), signal[0].size());
        size_t next = 0;
        processInBlocks (processor, signal, position, n, { blockSize }, next);
        float peak = 0.0f;

        for (const auto& ch : signal)
            for (int i = position; i < position + n; ++i)
                peak = std::max (peak, std::abs (ch[(size_t) i]));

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
