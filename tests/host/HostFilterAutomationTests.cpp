// The user high-pass driven through the built VST3 as hosts drive it: swept by automation that hands one value a
// block, stepped far on low notes ahead of the pedal, and switched on in the block where the limiter goes off.

#include "HostedSinePlayer.h"
#include "SweepFollowing.h"
#include "processor/dsp/TptFilter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <tuple>

using vornaTest::envelopeOf;
using vornaTest::SinePlayer;
using vornaTest::Values;

namespace
{
float decibels (float ratio) { return juce::Decibels::gainToDecibels (ratio, -200.0f); }

double secondsSince (double startedAtMs) { return (juce::Time::getMillisecondCounterHiRes() - startedAtMs) / 1000.0; }

// The HPF's host value going linearly from `from` to `to` (as typed) over `seconds`, one point a block.
struct Sweep
{
    const char* name;
    double note;
    bool pluck; // a note struck at the sweep's start that decays by 20 dB a second, instead of a sine
    const char *from, *to;
    double seconds;
};

constexpr double tailSeconds = 0.35;
constexpr int steadySteps = 48;

// The sweep's first point: the first multiple of 512 samples at or after 0.2 s, a block boundary in every block
// size here, so that every run plays the same input.
int sweepStart (double rate) { return (int) std::ceil (0.2 * rate / 512.0) * 512; }

// Every run at a rate as long as the one whose last point comes latest (blocks of 512), and the tail.
int lengthOf (const Sweep& s, double rate) { return sweepStart (rate) + (int) std::ceil (s.seconds * rate / 512.0) * 512 + (int) (tailSeconds * rate); }

struct Automation
{
    Automation (const Sweep& sweep, double rate, int block, float fromValue, float toValue)
        : start (sweepStart (rate))
        , spacing (block)
        , points ((int) std::ceil (sweep.seconds * rate / block))
        , samples (sweep.seconds * rate)
        , n0 (fromValue)
        , n1 (toValue)
    {
    }

    // The value at sample i: of the last point at or before it, or moving smoothly along (for the reference).
    float at (int i, bool smooth = false) const
    {
        double done = (double) (i - start) / samples;
        if (! smooth)
            done = std::floor ((double) (i - start) / spacing) * spacing / samples;
        return n0 + (float) juce::jlimit (0.0, 1.0, done) * (n1 - n0);
    }

    // How far along the way the value at sample i is, 0 to 1.
    float positionAt (int i, bool smooth = false) const { return n1 == n0 ? 0.0f : (at (i, smooth) - n0) / (n1 - n0); }

    // The first point at the last value.
    int lastPoint() const { return start + points * spacing; }

    int start, spacing, points;
    double samples;
    float n0, n1;
};

juce::AudioBuffer<float> inputOf (const Sweep& s, double rate)
{
    const int length = lengthOf (s, rate), start = sweepStart (rate);
    juce::AudioBuffer<float> in (2, length);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < length; ++i)
        {
            const float decay = s.pluck && i >= start ? (float) std::pow (10.0, -(i - start) / rate) : 1.0f;
            in.setSample (c, i, decay * 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * s.note * i / rate + c * 0.7));
        }

    return in;
}

// `input` through the plug-in with every parameter at its default and the HPF's host value `hpfAt` the first
// sample of each block, the first value held from the start.
juce::AudioBuffer<float> throughHpf (SinePlayer& player, juce::AudioBuffer<float> input, const std::function<float (int)>& hpfAt)
{
    auto* hpf = player.parameterNamed ("HPF");
    player.setDefaults();
    hpf->setValueNotifyingHost (hpfAt (0));
    player.holdFromHere();
    return player.render (std::move (input), [&] (int sample) { hpf->setValueNotifyingHost (hpfAt (sample)); });
}

// What a high-pass whose corner follows the automation smoothly, sample by sample, gives: the input through it,
// then through the plug-in with the HPF off. The corner of a value is the one the plug-in shows for it.
juce::AudioBuffer<float> smoothlyFiltered (SinePlayer& player, const Automation& a, juce::AudioBuffer<float> input)
{
    auto* hpf = player.parameterNamed ("HPF");
    constexpr int steps = 2000;
    std::vector<float> cornerHz;
    for (int k = 0; k <= steps; ++k)
        cornerHz.push_back (hpf->getText (a.n0 + (a.n1 - a.n0) * (float) k / steps, 100).getFloatValue());

    nolSig::dsp::TptFilter filter;
    for (int i = 0; i < input.getNumSamples(); ++i)
    {
        const float position = a.positionAt (i, true) * steps;
        const int k = juce::jlimit (0, steps - 1, (int) position);
        const float hz = cornerHz[(size_t) k] + (cornerHz[(size_t) k + 1] - cornerHz[(size_t) k]) * (position - (float) k);
        const auto coefficients = nolSig::dsp::TptFilter::design (player.rate, hz, 0.70710677f);
        for (int c = 0; c < 2; ++c)
            input.setSample (c, i, filter.processSample<true> (c, input.getSample (c, i), coefficients));
    }

    const float off = hpf->getValueForText ("Off");
    return throughHpf (player, std::move (input), [off] (int) { return off; });
}

// The 5 ms RMS of both channels ending at each sample, in dB.
std::vector<float> envelopeDb (const juce::AudioBuffer<float>& b, double rate)
{
    const auto starting = vornaTest::envelopeSeries (b, rate);
    const int window = (int) (rate * 0.005);
    std::vector<float> ending ((size_t) b.getNumSamples(), -200.0f);
    for (size_t i = 0; i < starting.size(); ++i)
        ending[i + (size_t) window - 1] = decibels (starting[i]);
    return ending;
}
} // namespace

// The HPF ahead of the pedal swept by automation, one value a host block (as hosts on the framework's VST3 wrapper
// send it), in blocks of 32 to 512 at 44.1 and 96 kHz. Against the steady sound along its path, allowing for
// 25 ms of lag (a glide between points far apart takes 20 ms, the envelope's window 5 ms), the output is never
// more than 1.5 dB further from it than a high-pass whose corner moves smoothly every sample, and it settles within
// 80 ms of the last point.
TEST (HostFilterAutomation, ASweptHighPassFollowsItsAutomationInAnyHostBlocks)
{
    const auto startedAt = juce::Time::getMillisecondCounterHiRes();
    const Sweep sweeps[] = {
        { "40 Hz sine, 20 -> 200 Hz over 0.5 s", 40.0, false, "20", "200", 0.5 },
        { "40 Hz sine, 200 -> 20 Hz over 0.5 s", 40.0, false, "200", "20", 0.5 },
        { "110 Hz sine, 20 Hz -> 2 kHz over 0.5 s", 110.0, false, "20", "2000", 0.5 },
        { "110 Hz pluck, 20 Hz -> 2 kHz over 0.5 s", 110.0, true, "20", "2000", 0.5 },
    };

    std::printf ("  %-68s %28s %28s\n", "", "gap / lagged gap / settle", "reference");

    for (double rate : { 44100.0, 96000.0 })
    {
        // The steady envelopes do not depend on the block size: rendered once a rate, in blocks of 512.
        SinePlayer steadyPlayer (rate, 512);
        if (steadyPlayer.loaded.instance == nullptr)
            return;
        auto* hpf = steadyPlayer.parameterNamed ("HPF");
        ASSERT_NE (hpf, nullptr);
        std::map<std::tuple<double, bool, float>, std::vector<float>> steadyEnvelopes;

        for (int block : { 32, 64, 128, 512 })
        {
            SinePlayer player (rate, block);
            if (player.loaded.instance == nullptr)
                return;

            for (const auto& s : sweeps)
            {
                const Automation a (s, rate, block, hpf->getValueForText (s.from), hpf->getValueForText (s.to));
                const auto input = inputOf (s, rate);

                std::vector<const std::vector<float>*> steady;
                for (int k = 0; k <= steadySteps; ++k)
                {
                    const float v = a.n0 + (a.n1 - a.n0) * (float) k / steadySteps;
                    auto& envelope = steadyEnvelopes[{ s.note, s.pluck, v }];
                    if (envelope.empty())
                        envelope = envelopeDb (throughHpf (steadyPlayer, input, [v] (int) { return v; }), rate);
                    steady.push_back (&envelope);
                }

                auto following = [&] (const juce::AudioBuffer<float>& out, bool smooth) {
                    return vornaTest::followingOf (envelopeDb (out, rate), steady, a.start, a.lastPoint(), rate, [&] (int i) { return a.positionAt (i, smooth); });
                };
                const auto ours = following (throughHpf (player, input, [&a] (int i) { return a.at (i); }), false);
                const auto reference = following (smoothlyFiltered (player, a, input), true);

                const std::string what = std::string (s.name) + ", " + std::to_string ((int) rate) + " Hz, blocks of " + std::to_string (block);
                std::printf ("  %-68s %5.1f / %5.1f dB / %4.0f ms %5.1f / %5.1f dB / %4.0f ms\n", what.c_str(), ours.gap, ours.laggedGap,
                             ours.settleMs, reference.gap, reference.laggedGap, reference.settleMs);
                EXPECT_LE (ours.laggedGap, reference.laggedGap + 1.5f) << what;
                EXPECT_LE (ours.settleMs, 80.0f) << what;
            }
        }
    }

    std::printf ("  took %.1f s\n", secondsSince (startedAt));
}

namespace
{
struct Level
{
    float peak = 0.0f, envelope = 0.0f;
};

void setHpf (SinePlayer& player, int hz)
{
    auto* hpf = player.parameterNamed ("HPF");
    hpf->setValueNotifyingHost (hpf->getValueForText (juce::String (hz)));
}

// One HPF setting held from the start of a sine: the peak and the loudest 5 ms of 0.2 to 0.3 s.
Level steadyLevel (SinePlayer& player, double note, int hpfHz)
{
    player.start (note);
    setHpf (player, hpfHz);
    player.holdFromHere();
    player.play (0.2);
    const auto last = player.play (0.1);
    return { last.getMagnitude (0, last.getNumSamples()), envelopeOf (last, player.rate) };
}
} // namespace

// Single large steps of the HPF ahead of the pedal on low notes, a corner moving through the note: from 20 Hz to
// 300 Hz, 1 kHz and 5 kHz, in blocks of 64 and 512 at 44.1 and 96 kHz. The move peaks no more than 1 dB above the
// loudest steady setting on its way (both ends and eight corners between, evenly in octaves), and its 5 ms
// envelope no more than 1.5 dB.
TEST (HostFilterAutomation, AHighPassSteppedFarOnALowNoteStaysWithinTheSettingsOnItsWay)
{
    const auto startedAt = juce::Time::getMillisecondCounterHiRes();
    const double notes[] = { 20.0, 30.0, 40.0, 60.0 };
    const int targets[] = { 300, 1000, 5000 };

    struct Worst
    {
        float peak = -100.0f, envelope = -100.0f;
        std::string peakRun, envelopeRun;
    };
    std::map<std::pair<double, int>, Worst> worst;

    for (double rate : { 44100.0, 96000.0 })
    {
        SinePlayer steadyPlayer (rate, 512);
        if (steadyPlayer.loaded.instance == nullptr)
            return;
        std::map<std::pair<double, int>, Level> steadyLevels;

        for (int block : { 64, 512 })
        {
            SinePlayer player (rate, block);
            if (player.loaded.instance == nullptr)
                return;
            const std::string run = std::to_string ((int) rate) + " Hz, blocks of " + std::to_string (block);

            for (double note : notes)
                for (int target : targets)
                {
                    Level loudest;
                    for (int k = 0; k <= 9; ++k)
                    {
                        const int hz = juce::roundToInt (20.0 * std::pow (target / 20.0, k / 9.0));
                        auto known = steadyLevels.find ({ note, hz });
                        if (known == steadyLevels.end())
                            known = steadyLevels.insert ({ { note, hz }, steadyLevel (steadyPlayer, note, hz) }).first;
                        loudest = { std::max (loudest.peak, known->second.peak), std::max (loudest.envelope, known->second.envelope) };
                    }

                    player.start (note);
                    setHpf (player, 20);
                    player.holdFromHere();
                    player.playBlocks (player.blocksFor (0.3));
                    setHpf (player, target);
                    // 0.3 s: the longest of these moves, to 5 kHz, takes about 0.22 s.
                    const auto during = player.playBlocks (player.blocksFor (0.3));

                    const float peakDb = decibels (during.getMagnitude (0, during.getNumSamples()) / loudest.peak);
                    const float loudest5msDb = decibels (envelopeOf (during, rate) / loudest.envelope);
                    const std::string what = "HPF 20 -> " + std::to_string (target) + " on " + std::to_string ((int) note) + " Hz at " + run;
                    EXPECT_LE (peakDb, 1.0f) << what;
                    EXPECT_LE (loudest5msDb, 1.5f) << what;

                    auto& w = worst[{ note, target }];
                    if (peakDb > w.peak)
                        w = { peakDb, w.envelope, run, w.envelopeRun };
                    if (loudest5msDb > w.envelope)
                        w = { w.peak, loudest5msDb, w.peakRun, run };
                }
        }
    }

    std::printf ("  %-28s %8s %8s  %s\n", "worst over every run", "peak dB", "env dB", "(worst peak at / worst envelope at)");
    for (const auto& [move, w] : worst)
    {
        const std::string name = "HPF 20 -> " + std::to_string (move.second) + " on " + std::to_string ((int) move.first) + " Hz";
        std::printf ("  %-28s %+8.1f %+8.1f  (%s / %s)\n", name.c_str(), w.peak, w.envelope, w.peakRun.c_str(), w.envelopeRun.c_str());
    }
    std::printf ("  took %.1f s\n", secondsSince (startedAt));
}

// Input +12 dB, Drive 10 and Output +12 dB on a full-scale 110 Hz sine: the limiter switched off in the host block
// where a filter switches on (the limiter waits for the filter a counted number of samples). The output is the
// same in host blocks of 512, 32 and 1, and peaks no more than 1 dB above the louder end at rest.
TEST (HostFilterAutomation, ALimiterSwitchedOffAsAFilterSwitchesOnSoundsTheSameInAnyHostBlocks)
{
    const auto startedAt = juce::Time::getMillisecondCounterHiRes();
    const Values hot = { { "Input", "12" }, { "Drive", "10" }, { "Output", "12" } };
    const struct
    {
        const char* name;
        Values from, to;
    } cases[] = {
        { "limiter Safe -> Off, HPF off -> 1k", { { "Limiter Mode", "Safe" }, { "HPF", "Off" } }, { { "Limiter Mode", "Off" }, { "HPF", "1000" } } },
        { "limiter Aggro -> Off, LPF off -> 500", { { "Limiter Mode", "Aggro" }, { "LPF", "Off" } }, { { "Limiter Mode", "Off" }, { "LPF", "500" } } },
    };
    const std::pair<double, std::vector<int>> runs[] = { { 44100.0, { 512, 32, 1 } }, { 96000.0, { 512, 32, 1 } } };

    for (const auto& [rate, blocks] : runs)
    {
        // A block boundary in every block size, 0.4 s or more into the sine.
        const int changeAt = (int) std::ceil (0.4 * rate / 512.0) * 512;

        for (const auto& c : cases)
        {
            const std::string what = std::string (c.name) + " at " + std::to_string ((int) rate) + " Hz";
            juce::AudioBuffer<float> first;

            for (int block : blocks)
            {
                SinePlayer player (rate, block);
                if (player.loaded.instance == nullptr)
                    return;

                auto startAt = [&] (const Values& setting) {
                    player.start (110.0, 1.0f);
                    player.set (hot);
                    player.set (setting);
                    player.holdFromHere();
                };

                startAt (c.from);
                const auto out = player.render (player.signal, [&] (int sample) {
                    if (sample == changeAt)
                        player.set (c.to);
                });

                if (first.getNumSamples() == 0)
                {
                    first = out;
                    float louderEnd = 0.0f;
                    for (const auto* end : { &c.from, &c.to })
                    {
                        startAt (*end);
                        player.play (0.2);
                        const auto rest = player.play (0.1);
                        louderEnd = std::max (louderEnd, rest.getMagnitude (0, rest.getNumSamples()));
                    }

                    const float peakDb = decibels (out.getMagnitude (changeAt, out.getNumSamples() - changeAt) / louderEnd);
                    std::printf ("  %-50s peak %+5.1f dB over the louder end\n", what.c_str(), peakDb);
                    EXPECT_LE (peakDb, 1.0f) << what;
                    continue;
                }

                float apart = 0.0f;
                int at = 0;
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < out.getNumSamples(); ++i)
                        if (const float d = std::abs (out.getSample (ch, i) - first.getSample (ch, i)); d > apart)
                        {
                            apart = d;
                            at = i;
                        }

                std::printf ("  %-50s blocks of %3d against %d: %g apart at most\n", what.c_str(), block, blocks.front(), apart);
                EXPECT_LE (apart, 1.0e-6f) << what << ": blocks of " << block << " differ at sample " << at << " ("
                                           << (at - changeAt) / rate * 1000.0 << " ms after the change)";
            }
        }
    }

    std::printf ("  took %.1f s\n", secondsSince (startedAt));
}
