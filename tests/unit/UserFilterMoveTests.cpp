// Moving the user filters while music plays: Filters Placement switched, a cutoff stepped, swept or switched on
// and off, by automation or a jump, at any block size and rate. A placement switch never peaks more than 1 dB
// above the louder of its two placements, nor does its 5 ms envelope; a cutoff move stays within 1 dB of the
// loudest steady setting between its ends (1.5 dB for the envelope).

#include "ChainTestSupport.h"
#include "processor/dsp/CrossfadingChain.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>

using namespace chainTest;

namespace
{
struct Signal
{
    double rate;
    double frequency;
    float amplitude = 0.5f;
};

// `seconds` of a stereo sine through the chain in host blocks, each block with the settings of the time its first
// sample plays at; a block whose settings differ from the last one's is a jump when `jumps` is set.
std::vector<std::vector<float>> render (const std::function<RawSettings (double)>& settingsAt, const Signal& s, int block,
                                        double seconds, bool jumps = false)
{
    auto out = sine (2, (int) (s.rate * seconds), s.rate, s.frequency, s.amplitude);
    const int length = (int) out[0].size();

    nolSig::dsp::CrossfadingChain chain;
    auto last = settingsAt (0.0);
    chain.prepare (s.rate, block, toChainSettings (last));

    for (int done = 0; done < length;)
    {
        const int n = std::min (block, length - done);
        const auto now = settingsAt (done / s.rate);
        chain.setSettings (toChainSettings (now), jumps && now != last);
        last = now;
        float* pointers[2] = { out[0].data() + done, out[1].data() + done };
        chain.process (pointers, 2, n, s.rate);
        done += n;
    }

    return out;
}

// The loudest 5 ms of samples from..to-1: the largest RMS over any 5 ms window.
float envelopeOf (const std::vector<std::vector<float>>& signal, double rate, int from, int to)
{
    const int window = std::max (1, (int) (rate * 0.005));
    float loudest = 0.0f;

    for (const auto& ch : signal)
    {
        double sum = 0.0;
        for (int i = std::max (0, from); i < std::min (to, (int) ch.size()); ++i)
        {
            sum += (double) ch[(size_t) i] * ch[(size_t) i];
            if (i - window >= from)
                sum -= (double) ch[(size_t) (i - window)] * ch[(size_t) (i - window)];
            if (i - from + 1 >= window)
                loudest = std::max (loudest, (float) std::sqrt (std::max (0.0, sum) / window));
        }
    }

    return loudest;
}

struct Level
{
    float peak = 0.0f, envelope = 0.0f;

    void takeLouder (Level other)
    {
        peak = std::max (peak, other.peak);
        envelope = std::max (envelope, other.envelope);
    }
};

// A setting held steady: its peak and envelope over 0.2..0.3 s.
Level steadyLevel (const RawSettings& settings, const Signal& s)
{
    static std::map<std::tuple<std::vector<float>, double, double, float>, Level> known;
    const auto key = std::make_tuple (std::vector<float> (settings.begin(), settings.end()), s.rate, s.frequency, s.amplitude);

    if (const auto found = known.find (key); found != known.end())
        return found->second;

    const auto out = render ([&] (double) { return settings; }, s, 512, 0.3);
    const int from = (int) (s.rate * 0.2), to = (int) (s.rate * 0.3);
    return known[key] = { peakOf (out, from, to), envelopeOf (out, s.rate, from, to) };
}

struct Move
{
    const char* name;
    RawSettings base;
    int index;
    float from, to;
    double frequency;
    int steps = 1;             // equal steps of the parameter's value (in octaves for a cutoff)
    double sweepSeconds = 0.0; // over this long
    bool jump = false;         // a jump to a new state (a preset, a restored project) instead of automation
    bool andBack = false;      // the last step returns to `from`
};

constexpr float hpfOff = 0.0f, lpfOff = 20001.0f;

bool isOff (int index, float v) { return index == hpfHz ? v < 10.0f : (index == lpfHz && v > 20000.0f); }

// The value `done` (0..1) of the way from `from` to `to`: cutoffs in octaves, an end that is off counting as the
// filter's outermost corner; a placement switches half-way.
float valueBetween (int index, float from, float to, double done)
{
    if (done <= 0.0)
        return from;
    if (done >= 1.0)
        return to;
    if (index == placement)
        return done < 0.5 ? from : to;

    const float outermost = index == hpfHz ? 10.0f : 20000.0f;
    const double a = isOff (index, from) ? outermost : from, b = isOff (index, to) ? outermost : to;
    return (float) (a * std::pow (b / a, done));
}

// The settings a move passes through held steady: both ends and eight settings between.
Level loudestBetween (const Move& m, const Signal& s)
{
    Level loudest;
    for (int k = 0; k <= 9; ++k)
        loudest.takeLouder (steadyLevel (with (m.base, { { m.index, valueBetween (m.index, m.from, m.to, k / 9.0) } }), s));
    return loudest;
}

// The move from a block boundary after 0.3 s: peak and envelope from there until 0.15 s after its last step.
Level levelOfMove (const Move& m, const Signal& s, int block)
{
    const double start = std::ceil (0.3 * s.rate / block) * block / s.rate;
    const double end = start + m.sweepSeconds;

    auto settingsAt = [&] (double t) {
        const double done = t < start ? 0.0 : (m.steps <= 1 || t >= end ? 1.0 : std::floor ((t - start) / m.sweepSeconds * m.steps + 1.0) / m.steps);
        const float v = m.andBack && done >= 1.0 ? m.from : valueBetween (m.index, m.from, m.to, m.andBack ? std::min (done, 0.99) : done);
        return with (m.base, { { m.index, v } });
    };

    const auto out = render (settingsAt, s, block, end + 0.2, m.jump);
    const int from = (int) std::lround (start * s.rate), to = (int) ((end + 0.15) * s.rate);
    return { peakOf (out, from, to), envelopeOf (out, s.rate, from, to) };
}

float decibels (float ratio) { return 20.0f * std::log10 (std::max (ratio, 1.0e-9f)); }

// Every move at every rate and block size; the worst figures of each are printed as a table.
void expectBounded (const std::vector<Move>& moves, float peakAllowance, float envelopeAllowance)
{
    for (const auto& m : moves)
    {
        float worstPeak = -1000.0f, worstEnvelope = -1000.0f;

        for (double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
            for (int block : { 1, 64, 512, 4096 })
            {
                const Signal s { rate, m.frequency };
                const auto steady = loudestBetween (m, s);
                const auto moved = levelOfMove (m, s, block);
                const float peakDb = decibels (moved.peak / steady.peak), envelopeDb = decibels (moved.envelope / steady.envelope);
                worstPeak = std::max (worstPeak, peakDb);
                worstEnvelope = std::max (worstEnvelope, envelopeDb);

                EXPECT_LE (moved.peak, steady.peak * peakAllowance)
                    << m.name << " at " << rate << " Hz in blocks of " << block << ": peak " << moved.peak << " against " << steady.peak << " (" << peakDb << " dB)";
                EXPECT_LE (moved.envelope, steady.envelope * envelopeAllowance)
                    << m.name << " at " << rate << " Hz in blocks of " << block << ": envelope " << moved.envelope << " against "
                    << steady.envelope << " (" << envelopeDb << " dB)";
            }

        std::printf ("  %-62s peak %+6.1f dB, envelope %+6.1f dB\n", m.name, worstPeak, worstEnvelope);
    }
}

const RawSettings bandPassDriven = with ({ { hpfHz, 500 }, { lpfHz, 1000 }, { drive, 10 } });
const RawSettings telephone = with ({ { hpfHz, 800 }, { lpfHz, 1500 }, { drive, 10 } });
const RawSettings post = with ({ { placement, 1 } });
} // namespace

TEST (UserFilterMoves, PlacementSwitchedWhilePlayingStaysWithinTheLouderPlacement)
{
    const std::vector<Move> moves = {
        { "placement post -> pre, HPF 500, LPF 1k, drive 10, 40 Hz", bandPassDriven, placement, 1, 0, 40.0 },
        { "placement pre -> post, HPF 500, LPF 1k, drive 10, 40 Hz", bandPassDriven, placement, 0, 1, 40.0 },
        { "placement pre -> post, telephone, 110 Hz", telephone, placement, 0, 1, 110.0 },
        { "placement post -> pre, telephone, 110 Hz", telephone, placement, 1, 0, 110.0 },
        { "placement pre -> post, HPF 120, LPF 9k, 220 Hz", with ({ { hpfHz, 120 }, { lpfHz, 9000 } }), placement, 0, 1, 220.0 },
        { "placement post -> pre, LPF 300, vintage, drive 10, 82 Hz", with ({ { lpfHz, 300 }, { raw::mode, 1 }, { drive, 10 } }), placement, 1, 0, 82.0 },
        { "placement pre -> post -> pre 10 ms apart, telephone, 110 Hz", telephone, placement, 0, 1, 110.0, 2, 0.01, false, true },
        { "placement post -> pre -> post 30 ms apart, HPF 500, LPF 1k, drive 10, 40 Hz", bandPassDriven, placement, 1, 0, 40.0, 2, 0.03, false, true },
        { "placement post -> pre as a jump, HPF 500, LPF 1k, drive 10, 40 Hz", bandPassDriven, placement, 1, 0, 40.0, 1, 0.0, true },
        { "placement pre -> post as a jump, telephone, 110 Hz", telephone, placement, 0, 1, 110.0, 1, 0.0, true },
    };

    expectBounded (moves, oneDecibel, oneDecibel);
}

TEST (UserFilterMoves, CutoffsMovedInOneStepOrManyStayWithinTheSettingsBetween)
{
    constexpr float oneAndAHalfDecibels = 1.1885022f;
    const std::vector<Move> moves = {
        { "HPF 20 -> 5k, 40 Hz", defaults(), hpfHz, 20, 5000, 40.0 },
        { "HPF 5k -> 20, 40 Hz", defaults(), hpfHz, 5000, 20, 40.0 },
        { "HPF 20 -> 300, 82 Hz", defaults(), hpfHz, 20, 300, 82.0 },
        { "HPF 20 -> 5k in 10 steps over 100 ms, 40 Hz", defaults(), hpfHz, 20, 5000, 40.0, 10, 0.1 },
        { "HPF 20 -> 5k, post, drive 10, 40 Hz", with ({ { placement, 1 }, { drive, 10 } }), hpfHz, 20, 5000, 40.0 },
        { "LPF 20k -> 100, 8 kHz", defaults(), lpfHz, 20000, 100, 8000.0 },
        { "LPF 100 -> 20k, 8 kHz", defaults(), lpfHz, 100, 20000, 8000.0 },
        { "LPF off -> 300, 8 kHz", defaults(), lpfHz, lpfOff, 300, 8000.0 },
        { "LPF 300 -> off, 8 kHz", with ({ { lpfHz, 300 } }), lpfHz, 300, lpfOff, 8000.0 },
        { "HPF off -> 500, 40 Hz", defaults(), hpfHz, hpfOff, 500, 40.0 },
        { "HPF 5k -> off, 40 Hz", with ({ { hpfHz, 5000 } }), hpfHz, 5000, hpfOff, 40.0 },
        { "HPF off -> 5k, drive 10, 82 Hz", with ({ { drive, 10 } }), hpfHz, hpfOff, 5000, 82.0 },
        // Single large steps ahead of the pedal on low notes: a corner moving through a note pulls its pitch up,
        // and the pedal's own high-pass turns that into level.
        { "HPF 20 -> 300, 20 Hz", defaults(), hpfHz, 20, 300, 20.0 },
        { "HPF 20 -> 1k, 30 Hz", defaults(), hpfHz, 20, 1000, 30.0 },
        { "HPF 20 -> 5k, 30 Hz", defaults(), hpfHz, 20, 5000, 30.0 },
        { "HPF 20 -> 300, 40 Hz", defaults(), hpfHz, 20, 300, 40.0 },
        { "HPF 20 -> 1k, 40 Hz", defaults(), hpfHz, 20, 1000, 40.0 },
        { "HPF 20 -> 5k, 60 Hz", defaults(), hpfHz, 20, 5000, 60.0 },
        { "HPF 30 -> 1k, 60 Hz, vintage", with ({ { raw::mode, 1 } }), hpfHz, 30, 1000, 60.0 },
        // After the pedal the filters glide.
        { "HPF 20 -> 5k, post, 40 Hz", post, hpfHz, 20, 5000, 40.0 },
        { "HPF 5k -> 20, post, 82 Hz", post, hpfHz, 5000, 20, 82.0 },
        { "HPF 20 -> 5k in 10 steps over 100 ms, post, 110 Hz", post, hpfHz, 20, 5000, 110.0, 10, 0.1 },
        { "LPF 20k -> 100, post, 8 kHz", post, lpfHz, 20000, 100, 8000.0 },
        { "LPF 100 -> 20k, post, 1 kHz", post, lpfHz, 100, 20000, 1000.0 },
        { "LPF off -> 300, post, 2 kHz", post, lpfHz, lpfOff, 300, 2000.0 },
        { "HPF off -> 500, post, drive 10, 82 Hz", with (post, { { drive, 10 } }), hpfHz, hpfOff, 500, 82.0 },
        { "HPF 5k -> off, post, 110 Hz", with (post, { { hpfHz, 5000 } }), hpfHz, 5000, hpfOff, 110.0 },
    };

    expectBounded (moves, oneDecibel, oneAndAHalfDecibels);
}

//==============================================================================
// Dips: a filter change never ducks the sound below the quieter of its two ends, with or without the limiter,
// and a control moved or a state restored while the filters move dips no more than it does alone.
namespace
{
// At `at` seconds (on the next block boundary) the settings become `settings`, as a jump or as automation.
struct Event
{
    double at;
    RawSettings settings;
    bool jump = false;
};

// `fadeIn` seconds of the sine rise from silence, so that its start never trips the limiter.
std::vector<std::vector<float>> renderEvents (const std::vector<Event>& events, const Signal& s, int block, double seconds, double fadeIn = 0.0)
{
    auto out = sine (2, (int) (s.rate * seconds), s.rate, s.frequency, s.amplitude);
    for (auto& ch : out)
        for (int i = 0; i < (int) (s.rate * fadeIn) && i < (int) ch.size(); ++i)
            ch[(size_t) i] *= (float) (i / (s.rate * fadeIn));

    const int length = (int) out[0].size();

    nolSig::dsp::CrossfadingChain chain;
    chain.prepare (s.rate, block, toChainSettings (events.front().settings));
    size_t next = 1;

    for (int done = 0; done < length;)
    {
        for (; next < events.size() && done >= events[next].at * s.rate; ++next)
            chain.setSettings (toChainSettings (events[next].settings), events[next].jump);

        const int n = std::min (block, length - done);
        float* pointers[2] = { out[0].data() + done, out[1].data() + done };
        chain.process (pointers, 2, n, s.rate);
        done += n;
    }

    return out;
}

// The quietest 5 ms of samples from..to-1: the smallest RMS of both channels over any 5 ms window.
float quietestOf (const std::vector<std::vector<float>>& signal, double rate, int from, int to)
{
    const int window = std::max (1, (int) (rate * 0.005));
    to = std::min (to, (int) signal[0].size());
    float quietest = std::numeric_limits<float>::max();
    double sum = 0.0;

    for (int i = std::max (0, from); i < to; ++i)
    {
        for (const auto& ch : signal)
        {
            sum += (double) ch[(size_t) i] * ch[(size_t) i];
            if (i - window >= from)
                sum -= (double) ch[(size_t) (i - window)] * ch[(size_t) (i - window)];
        }

        if (i - from + 1 >= window)
            quietest = std::min (quietest, (float) std::sqrt (std::max (0.0, sum) / (2.0 * window)));
    }

    return quietest;
}

// A setting held steady: its quietest 5 ms over 0.2..0.3 s (a 5 ms window of a low note varies with its phase).
float steadyQuietest (const RawSettings& settings, const Signal& s)
{
    const auto out = renderEvents ({ { 0.0, settings } }, s, 512, 0.3);
    return quietestOf (out, s.rate, (int) (s.rate * 0.2), (int) (s.rate * 0.3));
}

constexpr double changeAt = 0.3;

// The events from `changeAt` on: how far the quietest 5 ms falls below the quietest setting on the way (a setting
// held between two events is heard as it is), over the whole change and from 50 ms after its first event; the
// peak and the loudest 5 ms over the loudest setting on the way.
struct Dip
{
    float whole = 0.0f, after50ms = 0.0f, peak = 0.0f, envelope = 0.0f;
};

Dip dipOf (const RawSettings& from, const std::vector<Event>& changes, const Signal& s, int block)
{
    std::vector<Event> events { { 0.0, from } };
    for (auto e : changes)
        events.push_back ({ changeAt + e.at, e.settings, e.jump });

    const auto out = renderEvents (events, s, block, changeAt + 0.45);
    float quieter = steadyQuietest (from, s);
    auto louder = steadyLevel (from, s);

    for (const auto& e : changes)
    {
        quieter = std::min (quieter, steadyQuietest (e.settings, s));
        louder.takeLouder (steadyLevel (e.settings, s));
    }

    const int start = (int) (changeAt * s.rate), end = (int) ((changeAt + 0.4) * s.rate);
    const int settled = (int) ((changeAt + changes.front().at + 0.05) * s.rate) + block;
    return { decibels (quietestOf (out, s.rate, start, end) / quieter), decibels (quietestOf (out, s.rate, settled, end) / quieter),
             decibels (peakOf (out, start, end) / louder.peak), decibels (envelopeOf (out, s.rate, start, end) / louder.envelope) };
}

const std::pair<double, int> dipRuns[] = { { 44100.0, 1 }, { 44100.0, 64 }, { 44100.0, 512 }, { 44100.0, 4096 }, { 96000.0, 64 }, { 96000.0, 4096 }, { 192000.0, 1 }, { 192000.0, 512 }, { 192000.0, 4096 } };
} // namespace

TEST (UserFilterDips, AFilterChangeNeverDucksBelowTheQuieterEndWithOrWithoutTheLimiter)
{
    // Drive 10 into Output +12: both ends peak just below the limiter's threshold, so it has nothing to do.
    const RawSettings hot = with ({ { drive, 10 }, { outputGain, 12 } });
    const RawSettings driven = with ({ { drive, 10 } });
    const struct
    {
        const char* name;
        RawSettings base;
        int index;
        float from, to;
        float amplitude;
        float allowedDip; // dB, over the whole change
    } cases[] = {
        { "HPF off -> 500", hot, hpfHz, hpfOff, 500, 0.25f, -3.0f },
        { "HPF 80 -> 1k", hot, hpfHz, 80, 1000, 0.25f, -3.0f },
        { "LPF off -> 800", hot, lpfHz, lpfOff, 800, 0.25f, -3.0f },
        { "LPF 6k -> 400", hot, lpfHz, 6000, 400, 0.25f, -3.0f },
        { "HPF off -> 500, full scale", hot, hpfHz, hpfOff, 500, 1.0f, -3.0f },
        { "placement pre -> post, HPF 300, LPF 3k", with (hot, { { hpfHz, 300 }, { lpfHz, 3000 } }), placement, 0, 1, 0.25f, -1.5f },
        { "HPF off -> 500, drive 10, full scale", driven, hpfHz, hpfOff, 500, 1.0f, -3.0f },
        { "HPF 500 -> off, drive 10, full scale", driven, hpfHz, 500, hpfOff, 1.0f, -3.0f },
    };

    for (const auto& c : cases)
    {
        Dip worst { 0.0f, 0.0f, -100.0f, -100.0f };

        for (int limiterMode : { 0, 1, 2 })
            for (const auto& [rate, block] : dipRuns)
            {
                const Signal s { rate, 110.0, c.amplitude };
                const auto from = with (c.base, { { c.index, c.from }, { limiter, (float) limiterMode } });
                const auto to = with (from, { { c.index, c.to } });
                const auto d = dipOf (from, { { 0.0, to } }, s, block);
                const std::string what = std::string (c.name) + ", limiter " + std::to_string (limiterMode) + ", " + std::to_string ((int) rate) + " Hz in blocks of " + std::to_string (block);

                EXPECT_GE (d.whole, c.allowedDip) << what;
                // At full scale a limiter working at the open end releases from there at its own pace.
                if (limiterMode == 0 || c.amplitude < 1.0f)
                    EXPECT_GE (d.after50ms, -1.0f) << what << " (from 50 ms on)";
                EXPECT_LE (d.peak, 1.0f) << what;
                EXPECT_LE (d.envelope, 1.5f) << what;
                worst = { std::min (worst.whole, d.whole), std::min (worst.after50ms, d.after50ms), std::max (worst.peak, d.peak),
                          std::max (worst.envelope, d.envelope) };
            }

        std::printf ("  %-44s dip %+6.1f dB, from 50 ms %+6.1f dB, peak %+5.1f dB, envelope %+5.1f dB\n", c.name, worst.whole,
                     worst.after50ms, worst.peak, worst.envelope);
    }
}

// Filters stepped, swept fast, switched with the voicing, the tone or the limiter mode, moved to the other
// placement, and two jumps in quick succession, with the limiter on but idle at both ends (every setting here
// peaks below its threshold): no dip of more than 3 dB below the quietest setting, no peak more than 1 dB above
// the loudest, and the limiter never acts: the output is the one with the limiter off.
TEST (UserFilterDips, StepsSweepsSwitchesAndQuickJumpsNeverWakeAnIdleLimiter)
{
    const RawSettings hot = with ({ { drive, 10 }, { outputGain, 12 }, { hpfHz, 100 }, { lpfHz, 8000 } });
    const RawSettings band = with (hot, { { hpfHz, 300 }, { lpfHz, 3000 } });
    auto sweep = [&] (int steps, double apart) {
        std::vector<Event> events;
        for (int k = 1; k <= steps; ++k)
            events.push_back ({ (k - 1) * apart, with (hot, { { hpfHz, 100.0f * std::pow (20.0f, (float) k / (float) steps) } }) });
        return events;
    };
    const struct
    {
        const char* name;
        RawSettings from;
        std::vector<Event> events;
    } cases[] = {
        { "HPF 100 -> 2k in one step", hot, { { 0.0, with (hot, { { hpfHz, 2000 } }) } } },
        { "HPF 100 -> 2k swept in 8 steps 5 ms apart", hot, sweep (8, 0.005) },
        { "LPF 8k -> 500 and Tone 5 -> 2 at once", hot, { { 0.0, with (hot, { { lpfHz, 500 }, { tone, 2 } }) } } },
        { "Mode switched with HPF 300, LPF 3k", band, { { 0.0, with (band, { { raw::mode, 1 } }) } } },
        { "limiter Safe -> Aggro with HPF 100 -> 400", hot, { { 0.0, with (hot, { { hpfHz, 400 }, { limiter, 2 } }) } } },
        { "placement pre -> post, HPF 300, LPF 3k", band, { { 0.0, with (band, { { placement, 1 } }) } } },
        { "two jumps 10 ms apart, the same filters", band, { { 0.0, with (band, { { drive, 8 }, { level, -4 } }), true }, { 0.01, with (band, { { drive, 6 }, { bite, 8 } }), true } } },
    };

    for (const auto& c : cases)
    {
        Dip worst { 0.0f, 0.0f, -100.0f, -100.0f };
        float limiterActed = 0.0f;

        for (const auto& run : dipRuns)
        {
            const Signal s { run.first, 110.0, 0.25f };
            const int block = run.second;
            const std::string what = std::string (c.name) + " at " + std::to_string ((int) s.rate) + " Hz in blocks of " + std::to_string (block);

            // Every setting with the limiter in `mode`, unless the case switches it.
            auto events = [&] (float mode) {
                std::vector<Event> all { { 0.0, with (c.from, { { limiter, mode } }) } };
                for (auto e : c.events)
                {
                    e.settings[limiter] = e.settings[limiter] == 0.0f ? mode : e.settings[limiter];
                    all.push_back ({ changeAt + e.at, e.settings, e.jump });
                }
                return all;
            };

            auto safe = events (1);
            auto changes = std::vector<Event> (safe.begin() + 1, safe.end());
            for (auto& e : changes)
                e.at -= changeAt;

            const auto d = dipOf (safe.front().settings, changes, s, block);
            EXPECT_GE (d.whole, -3.0f) << what;
            EXPECT_LE (d.peak, 1.0f) << what;
            worst = { std::min (worst.whole, d.whole), std::min (worst.after50ms, d.after50ms), std::max (worst.peak, d.peak), std::max (worst.envelope, d.envelope) };

            if (c.events.front().settings[limiter] == 0.0f)
            {
                const auto on = renderEvents (safe, s, block, changeAt + 0.45, 0.1), off = renderEvents (events (0), s, block, changeAt + 0.45, 0.1);
                for (size_t ch = 0; ch < on.size(); ++ch)
                    for (size_t i = 0; i < on[ch].size(); ++i)
                        limiterActed = std::max (limiterActed, std::abs (on[ch][i] - off[ch][i]));
            }
        }

        EXPECT_LE (limiterActed, 1.0e-6f) << c.name;
        std::printf ("  %-44s dip %+6.1f dB, peak %+5.1f dB, limiter moved a sample by %g\n", c.name, worst.whole, worst.peak, limiterActed);
    }
}

// The 5 ms RMS of both channels ending at each sample from..to-1.
std::vector<float> rmsSeries (const std::vector<std::vector<float>>& signal, double rate, int from, int to)
{
    const int window = std::max (1, (int) (rate * 0.005));
    std::vector<float> series;
    double sum = 0.0;

    for (int i = from - window; i < to; ++i)
    {
        for (const auto& ch : signal)
        {
            sum += (double) ch[(size_t) i] * ch[(size_t) i];
            if (i - window >= from - window)
                sum -= (double) ch[(size_t) (i - window)] * ch[(size_t) (i - window)];
        }

        if (i >= from)
            series.push_back ((float) std::sqrt (std::max (0.0, sum) / (2.0 * window)));
    }

    return series;
}

// At full scale the limiter works at the open end. Its reduction, the output against the same render with the
// limiter off, never goes deeper during the change than at the end where it works most (1 dB for the windows).
TEST (UserFilterDips, WhereTheLimiterWorksAtOneEndItTakesOffNoMoreThanThere)
{
    const RawSettings hot = with ({ { drive, 10 }, { outputGain, 12 } });
    const struct
    {
        const char* name;
        RawSettings from, to;
    } cases[] = {
        { "HPF off -> 500", hot, with (hot, { { hpfHz, 500 } }) },
        { "HPF 500 -> off", with (hot, { { hpfHz, 500 } }), hot },
        { "LPF off -> 800", hot, with (hot, { { lpfHz, 800 } }) },
        { "placement pre -> post, HPF 300, LPF 3k", with (hot, { { hpfHz, 300 }, { lpfHz, 3000 } }),
          with (hot, { { hpfHz, 300 }, { lpfHz, 3000 }, { placement, 1 } }) },
    };
    const std::pair<double, int> runs[] = { { 44100.0, 64 }, { 96000.0, 512 }, { 192000.0, 4096 } };

    for (const auto& c : cases)
        for (int mode : { 1, 2 })
        {
            float worst = 100.0f;

            for (const auto& run : runs)
            {
                const double rate = run.first;
                const int block = run.second;
                const Signal s { rate, 110.0, 1.0f };
                auto reductionOf = [&] (const RawSettings& a, const RawSettings& b, int from, int to) {
                    const auto limited = renderEvents ({ { 0.0, with (a, { { limiter, (float) mode } }) }, { changeAt, with (b, { { limiter, (float) mode } }) } }, s, block, changeAt + 0.45);
                    const auto open = renderEvents ({ { 0.0, a }, { changeAt, b } }, s, block, changeAt + 0.45);
                    const auto on = rmsSeries (limited, rate, from, to), off = rmsSeries (open, rate, from, to);
                    float deepest = 100.0f;
                    for (size_t i = 0; i < on.size(); ++i)
                        deepest = std::min (deepest, decibels (on[i] / std::max (off[i], 1.0e-9f)));
                    return deepest;
                };

                const int steadyFrom = (int) (0.2 * rate), steadyTo = (int) (0.3 * rate);
                const float atEnds = std::min (reductionOf (c.from, c.from, steadyFrom, steadyTo), reductionOf (c.to, c.to, steadyFrom, steadyTo));
                const float during = reductionOf (c.from, c.to, (int) (changeAt * rate), (int) ((changeAt + 0.4) * rate));
                worst = std::min (worst, during - atEnds);

                EXPECT_GE (during, atEnds - 1.0f) << c.name << ", limiter " << mode << " at " << rate << " Hz in blocks of " << block;
            }

            std::printf ("  %-44s limiter %d: at most %+5.1f dB more reduction than at its ends\n", c.name, mode, -worst);
        }
}

// Drive 7 with a 110 Hz note: the high-pass at 800 Hz takes the note 25 dB down, so the setting between the two
// events is a quiet one; the low-pass at 800 Hz keeps its level and checks the dip against both ends.
TEST (UserFilterDips, AControlMovedOrAStateRestoredDuringAFilterChangeDipsNoMoreThanAlone)
{
    const RawSettings start = with ({ { drive, 7 } });
    const RawSettings otherState = with ({ { drive, 4 }, { level, 3 }, { tone, 7 } });

    for (const auto& [filterName, filter] : { std::pair { "HPF off -> 800", std::pair { hpfHz, 800.0f } },
                                              std::pair { "LPF off -> 800", std::pair { lpfHz, 800.0f } } })
    {
        const RawSettings filtered = with (start, { filter });

        // The action alone starts from the same settings, without the filter change.
        const struct
        {
            const char* name;
            RawSettings alone, during;
            double after;
            bool jump;
        } cases[] = {
            { "Mix 100 -> 50 % 30 ms after", with (start, { { globalMix, 50 } }), with (filtered, { { globalMix, 50 } }), 0.03, false },
            { "a state with that filter restored 10 ms after", with (otherState, { filter }), with (otherState, { filter }), 0.01, true },
            { "a state without it restored 10 ms after", otherState, otherState, 0.01, true },
        };

        for (const auto& c : cases)
        {
            float worstExtra = -100.0f, worstPeak = -100.0f;

            for (const auto& [rate, block] : dipRuns)
            {
                const Signal s { rate, 110.0, 0.5f };

                // The filter glides through its corners in between while the mix moves: with a partial mix some of
                // them meet the dry signal in phase and are louder than where the events leave the filter.
                Level events = steadyLevel (start, s), onTheWay;
                for (const auto& e : { filtered, c.during })
                    events.takeLouder (steadyLevel (e, s));
                for (int k = 0; k <= 9; ++k)
                    for (float mix : { 100.0f, 0.5f * (100.0f + c.during[globalMix]), c.during[globalMix] })
                        onTheWay.takeLouder (steadyLevel (with (filtered, { { globalMix, mix }, { filter.first, valueBetween (filter.first, filter.first == hpfHz ? hpfOff : lpfOff, filter.second, k / 9.0) } }), s));
                const float allowedPeak = std::max (1.5f, decibels (onTheWay.peak / events.peak) + 1.0f);

                const auto alone = dipOf (start, { { 0.0, c.alone, c.jump } }, s, block);
                const auto during = dipOf (start, { { 0.0, filtered }, { c.after, c.during, c.jump } }, s, block);
                const float extra = alone.whole - during.whole;
                const std::string what = std::string (c.name) + " " + filterName + " at " + std::to_string ((int) rate) + " Hz in blocks of " + std::to_string (block);
                worstExtra = std::max (worstExtra, extra);
                worstPeak = std::max (worstPeak, during.peak);

                EXPECT_LE (extra, 3.0f) << what << ": alone " << alone.whole << " dB, during the filter change " << during.whole << " dB";
                EXPECT_LE (during.peak, allowedPeak) << what;
            }

            std::printf ("  %-48s %s: dips at most %+5.1f dB more than alone, peak %+5.1f dB\n", c.name, filterName, worstExtra, worstPeak);
        }
    }
}

//==============================================================================
// The limiter switched off or to the other mode in the block where the filters start to move: the output is the
// same sample for sample in any host blocks (the limiter waits for the filters a counted number of samples), and
// no louder than 1 dB over the louder end.
TEST (UserFilterMoves, ALimiterSwitchedAsTheFiltersMoveSoundsTheSameInAnyBlocks)
{
    const double rate = 44100.0;
    const int changeAt = 4096 * 5;
    const RawSettings hot = with ({ { inputGain, 12 }, { drive, 10 }, { outputGain, 12 } });
    const struct
    {
        const char* name;
        RawSettings from, to;
        bool noise;
    } cases[] = {
        { "Safe -> Off, HPF off -> 1k, sine", with (hot, { { limiter, 1 } }), with (hot, { { hpfHz, 1000 } }), false },
        { "Safe -> Off, HPF off -> 1k, noise", with (hot, { { limiter, 1 } }), with (hot, { { hpfHz, 1000 } }), true },
        { "Aggro -> Off, LPF off -> 500, sine", with (hot, { { limiter, 2 } }), with (hot, { { lpfHz, 500 } }), false },
        { "Safe -> Aggro, HPF 500 -> off, sine", with (hot, { { limiter, 1 }, { hpfHz, 500 } }), with (hot, { { limiter, 2 } }), false },
    };

    auto input = [&] (bool noise, int length) {
        if (noise)
            return makeSignal (2, length, rate);
        return sine (2, length, rate, 110.0, 1.0f);
    };

    for (const auto& c : cases)
    {
        std::vector<std::vector<float>> reference;
        const int length = changeAt + (int) (rate * 0.6);

        for (int block : { 4096, 512, 32, 1, 333 })
        {
            auto signal = input (c.noise, length);
            nolSig::dsp::CrossfadingChain chain;
            chain.prepare (rate, 4096, toChainSettings (c.from));

            for (int done = 0; done < length;)
            {
                const int n = std::min ({ block, length - done, done < changeAt ? changeAt - done : block });
                chain.setSettings (toChainSettings (done < changeAt ? c.from : c.to), false);
                float* pointers[2] = { signal[0].data() + done, signal[1].data() + done };
                chain.process (pointers, 2, n, rate);
                done += n;
            }

            if (reference.empty())
            {
                reference = signal;
                continue;
            }

            float apart = 0.0f;
            int at = 0;
            for (size_t ch = 0; ch < signal.size(); ++ch)
                for (int i = 0; i < length; ++i)
                    if (std::abs (signal[ch][(size_t) i] - reference[ch][(size_t) i]) > apart)
                    {
                        apart = std::abs (signal[ch][(size_t) i] - reference[ch][(size_t) i]);
                        at = i;
                    }

            EXPECT_EQ (apart, 0.0f) << c.name << ": blocks of " << block << " differ at sample " << at << " (" << (at - changeAt) / rate * 1000.0 << " ms after the change)";
        }

        if (! c.noise)
        {
            const Signal s { rate, 110.0, 1.0f };
            auto louder = steadyLevel (c.from, s);
            louder.takeLouder (steadyLevel (c.to, s));
            const float peak = peakOf (reference, changeAt, length);
            EXPECT_LE (peak, louder.peak * oneDecibel) << c.name << ": " << decibels (peak / louder.peak) << " dB over the louder end";
            std::printf ("  %-44s peak %+5.1f dB over the louder end\n", c.name, decibels (peak / louder.peak));
        }
    }
}
