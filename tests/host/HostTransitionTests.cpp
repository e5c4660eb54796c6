// The built VST3 going from one setting to another while it plays, as a host changes it: a project restored,
// automation of two values in the same block, Tone and Mode automated, and restores in quick succession. The
// output during the change peaks no more than 1 dB above the louder of the two settings at rest.

#include "HostedSinePlayer.h"
#include "PluginHost.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

using vornaTest::envelopeOf;
using vornaTest::envelopeSeries;
using vornaTest::SinePlayer;
using vornaTest::Values;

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

// Filters Placement switched and a cutoff stepped as hosts and players drive it, at every rate and at block sizes
// from 1 to 4096: the change peaks no more than 1 dB above the louder of its two ends, and its 5 ms envelope no more
// than 1 dB (a placement) or 1.5 dB (a cutoff) above.
TEST (HostFilterMoves, PlacementAndCutoffStepsNeverPop)
{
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

namespace
{
float quietestFrom (const std::vector<float>& series, size_t first)
{
    return first < series.size() ? *std::min_element (series.begin() + (std::ptrdiff_t) first, series.end()) : 0.0f;
}

struct Steady
{
    float envelope, peak;
};

// One setting at rest: the quietest 5 ms and the peak of the last 0.1 s of a run that held it from the start.
Steady steadyOf (const juce::AudioBuffer<float>& run, double rate)
{
    const int tail = juce::jmin (run.getNumSamples(), (int) (rate * 0.1));
    juce::AudioBuffer<float> last (2, tail);
    for (int c = 0; c < 2; ++c)
        last.copyFrom (c, 0, run, c, run.getNumSamples() - tail, tail);
    return { quietestFrom (envelopeSeries (last, rate), 0), last.getMagnitude (0, tail) };
}

juce::AudioBuffer<float> join (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    juce::AudioBuffer<float> both (2, a.getNumSamples() + b.getNumSamples());
    for (int c = 0; c < 2; ++c)
    {
        both.copyFrom (c, 0, a, c, 0, a.getNumSamples());
        both.copyFrom (c, a.getNumSamples(), b, c, 0, b.getNumSamples());
    }
    return both;
}

// `from` held from the start; `to` set between two blocks; then, optionally, at the first block boundary
// `laterSeconds` after that, `later` set, or a state of `later` (over the defaults) restored.
struct Change
{
    float amplitude;
    Values from, to;
    double laterSeconds = 0.0;
    Values later = {};
    bool restoresLater = false;
};

// In dB against every setting the host holds, each at rest (the two ends, and between two events the setting
// in between, which may be far quieter than both): the quietest 5 ms of the change against the quietest
// setting, the same from 50 ms after the change on, the change's peak against the loudest setting's, and its
// last 0.1 s against the newest setting.
struct Figures
{
    float dip, late, peak, end;
};

Figures measure (SinePlayer& player, const Change& change)
{
    constexpr double frequency = 110.0, atRest = 0.3, changeLength = 0.3, lateFrom = 0.05;
    const double rate = player.rate;
    auto heldFromStart = [&] (std::initializer_list<const Values*> settings) {
        player.start (frequency, change.amplitude);
        for (const auto* values : settings)
            player.set (*values);
        return steadyOf (player.playBlocks (player.blocksFor (atRest)), rate);
    };

    std::vector<Steady> held { change.restoresLater ? heldFromStart ({ &change.later }) : heldFromStart ({ &change.from, &change.to, &change.later }) };
    juce::MemoryBlock state; // the far end's, for a restore
    if (change.restoresLater)
        player.loaded.instance->getStateInformation (state);
    if (! change.to.empty() && ! change.later.empty())
        held.push_back (heldFromStart ({ &change.from, &change.to }));

    held.push_back (heldFromStart ({ &change.from }));
    player.set (change.to);
    auto during = player.playBlocks (player.blocksFor (change.laterSeconds));
    if (change.restoresLater)
        player.loaded.instance->setStateInformation (state.getData(), (int) state.getSize());
    else
        player.set (change.later);
    during = join (during, player.playBlocks (player.blocksFor (changeLength)));

    float quietest = held.front().envelope, loudest = held.front().peak;
    for (const auto& h : held)
    {
        quietest = std::min (quietest, h.envelope);
        loudest = std::max (loudest, h.peak);
    }

    const auto series = envelopeSeries (during, rate);
    auto dB = [] (float ratio) { return juce::Decibels::gainToDecibels (ratio, -200.0f); };
    return { dB (quietestFrom (series, 0) / quietest), dB (quietestFrom (series, (size_t) (rate * lateFrom)) / quietest),
             dB (during.getMagnitude (0, during.getNumSamples()) / loudest), dB (steadyOf (during, rate).envelope / held.front().envelope) };
}

// The worst figures of one case over every run, and the run they came from.
struct Worst
{
    std::string name;
    Figures figures { 1000.0f, 1000.0f, -1000.0f, 0.0f };
    std::string dipRun, peakRun;

    void add (const Figures& f, const std::string& run)
    {
        if (f.dip < figures.dip)
            dipRun = run;
        if (f.peak > figures.peak)
            peakRun = run;
        figures = { std::min (figures.dip, f.dip), std::min (figures.late, f.late), std::max (figures.peak, f.peak),
                    std::abs (f.end) > std::abs (figures.end) ? f.end : figures.end };
    }
};
} // namespace

// A user filter moved, switched on or off, or moved to the other side of the pedal while a low sine plays, at every
// rate and at block sizes from 1 to 4096 (the value set between two blocks, as hosts do): the sound neither dips nor
// pops, and ends on the new setting. Against the two ends each at rest, the change's quietest 5 ms stays within
// 3 dB of the quieter end (1.5 dB for a placement), and at Drive 10 and Output +12, whatever the limiter mode, from
// 50 ms after the change on, within 1 dB (a limiter does not duck); no sample is more than 1 dB above the louder
// end's peak. A move of another control or a restored state in the middle of a filter change dips no more than
// 3 dB further than the same move or restore alone; there the setting in between (a high HPF at full mix, say) counts as an end too, as the host held
// it. Such a later event lands on the first block boundary at or after its time: in blocks of 4096, 21 to 93 ms
// after the filter change instead of 10 or 30.
TEST (HostFilterMoves, FilterChangesNeitherDipNorPop)
{
    const auto startedAt = juce::Time::getMillisecondCounterHiRes();

    const struct
    {
        const char* name;
        float amplitude;
        Values from, to;
        bool underEachLimiterMode; // Drive 10, Output +12 and each Limiter Mode first, and the late check below full scale
        float dipAllowance;
    } steps[] = {
        { "HPF off -> 500", 0.25f, { { "HPF", "Off" } }, { { "HPF", "500" } }, true, 3.0f },
        { "HPF 80 -> 1k", 0.25f, { { "HPF", "80" } }, { { "HPF", "1000" } }, true, 3.0f },
        { "LPF off -> 800", 0.25f, { { "LPF", "Off" } }, { { "LPF", "800" } }, true, 3.0f },
        { "LPF 6k -> 400", 0.25f, { { "LPF", "6000" } }, { { "LPF", "400" } }, true, 3.0f },
        { "pre -> post, HPF 300, LPF 3k", 0.25f, { { "HPF", "300" }, { "LPF", "3000" }, { "Filters Placement", "Pre Pedal" } }, { { "Filters Placement", "Post Pedal" } }, true, 1.5f },
        { "HPF off -> 500, full scale", 1.0f, { { "HPF", "Off" } }, { { "HPF", "500" } }, true, 3.0f },
        { "drive 10, HPF off -> 500, full scale", 1.0f, { { "Drive", "10" }, { "HPF", "Off" } }, { { "HPF", "500" } }, false, 3.0f },
        { "drive 10, HPF 500 -> off, full scale", 1.0f, { { "Drive", "10" }, { "HPF", "500" } }, { { "HPF", "Off" } }, false, 3.0f },
    };

    struct Case
    {
        std::string name;
        Change change;
        float dipAllowance;
        bool lateChecked;
    };
    std::vector<Case> cases;
    for (const auto& step : steps)
    {
        if (! step.underEachLimiterMode)
            cases.push_back ({ step.name, { step.amplitude, step.from, step.to }, step.dipAllowance, false });
        else
            for (const auto* mode : { "Safe", "Aggro", "Off" })
            {
                Values from { { "Drive", "10" }, { "Output", "12" }, { "Limiter Mode", mode } };
                from.insert (from.end(), step.from.begin(), step.from.end());
                // At full scale the limiter works at the louder end and releases from there as it should; the
                // late check is for a limiter with nothing to do at either end.
                cases.push_back ({ std::string (step.name) + ", limiter " + mode, { step.amplitude, from, step.to }, step.dipAllowance, step.amplitude < 1.0f });
            }
    }

    // The HPF rows are the level's worst case (800 Hz over a 110 Hz sine is 25 dB down at full mix); the LPF rows
    // keep the level, so that the setting in between does not hide a dip.
    const Values drive7 = { { "Drive", "7" }, { "HPF", "Off" }, { "LPF", "Off" } }, halfMix = { { "Global Mix", "50" } };
    const Values restored = { { "Drive", "4" }, { "Level", "3" }, { "HPF", "Off" }, { "LPF", "Off" } };
    const struct
    {
        const char* name;
        Change withFilterChange; // its `to` is the filter change; without it, the event alone
    } events[] = {
        { "Global Mix 100 -> 50, 30 ms into HPF off -> 800", { 0.5f, drive7, { { "HPF", "800" } }, 0.03, halfMix } },
        { "Global Mix 100 -> 50, 30 ms into LPF off -> 800", { 0.5f, drive7, { { "LPF", "800" } }, 0.03, halfMix } },
        { "restore 10 ms into HPF off -> 800", { 0.5f, drive7, { { "HPF", "800" } }, 0.01, restored, true } },
        { "restore 10 ms into LPF off -> 800", { 0.5f, drive7, { { "LPF", "800" } }, 0.01, restored, true } },
    };

    std::vector<Worst> worst;
    for (const auto& c : cases)
        worst.push_back ({ c.name });
    for (const auto& e : events)
    {
        worst.push_back ({ e.name });
        worst.push_back ({ "  the same event alone" });
    }

    // Block 1 costs a host call a sample.
    const std::pair<double, int> runs[] = { { 44100.0, 1 }, { 44100.0, 64 }, { 44100.0, 512 }, { 44100.0, 4096 }, { 96000.0, 1 }, { 96000.0, 64 }, { 96000.0, 512 }, { 96000.0, 4096 }, { 192000.0, 1 }, { 192000.0, 64 }, { 192000.0, 512 }, { 192000.0, 4096 } };

    for (const auto& [rate, block] : runs)
    {
        SinePlayer player (rate, block);
        if (player.loaded.instance == nullptr)
            return;

        const std::string run = std::to_string ((int) rate) + " Hz, blocks of " + std::to_string (block);
        auto row = worst.begin();

        for (const auto& c : cases)
        {
            const auto f = measure (player, c.change);
            const std::string what = c.name + " at " + run;
            EXPECT_GE (f.dip, -c.dipAllowance) << what;
            if (c.lateChecked)
                EXPECT_GE (f.late, -1.0f) << what << ": 50 ms after the change";
            EXPECT_LE (f.peak, 1.0f) << what;
            EXPECT_NEAR (f.end, 0.0f, 1.0f) << what << ": the end against the new setting at rest";
            (row++)->add (f, run);
        }

        for (const auto& e : events)
        {
            auto alone = e.withFilterChange;
            alone.to.clear();
            const auto with = measure (player, e.withFilterChange), without = measure (player, alone);
            const std::string what = std::string (e.name) + " at " + run;
            EXPECT_GE (with.dip, without.dip - 3.0f) << what << ": alone " << without.dip << " dB";
            EXPECT_LE (with.peak, 1.0f) << what;
            EXPECT_NEAR (with.end, 0.0f, 1.0f) << what << ": the end against the newest setting at rest";
            (row++)->add (with, run);
            (row++)->add (without, run);
        }
    }

    std::printf ("  %-50s %7s %7s %7s %7s  %s\n", "worst over every run", "dip dB", "late dB", "peak dB", "end dB", "(worst dip at / worst peak at)");
    for (const auto& w : worst)
        std::printf ("  %-50s %+7.1f %+7.1f %+7.1f %+7.1f  (%s / %s)\n", w.name.c_str(), w.figures.dip, w.figures.late, w.figures.peak,
                     w.figures.end, w.dipRun.c_str(), w.peakRun.c_str());
    std::printf ("  took %.1f s\n", (juce::Time::getMillisecondCounterHiRes() - startedAt) / 1000.0);
}
