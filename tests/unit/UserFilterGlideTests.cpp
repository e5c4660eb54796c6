// The user filters' glide on its own: how fast a corner moves, how a switch sequences its share and its corner,
// and that the count of samples it announces is the count it takes.

#include "ChainTestSupport.h"
#include "processor/dsp/UserFilterGlide.h"

#include <gtest/gtest.h>

using nolSig::dsp::TptFilter;
using nolSig::dsp::UserFilterGlide;
using nolSig::dsp::UserFilterRows;
using nolSig::dsp::UserFilterSetting;

namespace
{
UserFilterSetting filters (float hpfHz, float lpfHz, double rate) { return UserFilterGlide::settingFor (hpfHz, lpfHz, rate); }

// One sample's values of both filters.
struct Sample
{
    float hpfG, hpfH, hpfShare, lpfG, lpfH, lpfShare;
};

// Every sample of a glide until it is still (at most `limit` samples), one sample at a time.
std::vector<Sample> glideOf (UserFilterGlide& glide, int limit)
{
    std::vector<Sample> samples;

    while (glide.isMoving() && (int) samples.size() < limit)
    {
        Sample s;
        glide.fill ({ &s.hpfG, &s.hpfH, &s.hpfShare, &s.lpfG, &s.lpfH, &s.lpfShare }, 1);
        samples.push_back (s);
    }

    return samples;
}

// Room for n samples of both filters' values.
struct Rows
{
    explicit Rows (int n)
        : storage (6 * (size_t) n)
    {
        float* p = storage.data();
        rows = { p, p + n, p + 2 * n, p + 3 * n, p + 4 * n, p + 5 * n };
    }

    std::vector<float> storage;
    UserFilterRows rows;
};

float cutoffOf (float g, double rate) { return (float) (std::atan ((double) g) * rate / juce::MathConstants<double>::pi); }
} // namespace

// A corner moves at most 0.6 octave a second per hertz of itself and never more than 50 octaves a second; a
// single move takes at least 20 ms and the whole range within 0.45 s; it ends exactly on the designed coefficients,
// and the glide announces the samples it then takes.
TEST (UserFilterGlide, ACornerMovesAtTheSpeedOfItsOwnFrequencyAndLandsOnTheDesign)
{
    const struct
    {
        const char* name;
        float hpfFrom, lpfFrom, hpfTo, lpfTo;
        double atMostSeconds;
    } moves[] = {
        { "HPF 20 -> 5k", 20, 20001, 5000, 20001, 0.22 },
        { "HPF 5k -> 20", 5000, 20001, 20, 20001, 0.22 },
        { "HPF 10 -> 20k", 10, 20001, 20000, 20001, 0.45 },
        { "HPF 100 -> 150", 100, 20001, 150, 20001, 0.02 },
        { "HPF 1k -> 4k", 1000, 20001, 4000, 20001, 0.041 },
        { "LPF 20k -> 100", 0, 20000, 0, 100, 0.22 },
        { "LPF 300 -> 9k and HPF 40 -> 400 at once", 40, 300, 400, 9000, 0.15 },
    };

    for (double rate : { 44100.0, 96000.0, 384000.0 })
        for (const auto& m : moves)
        {
            const std::string what = std::string (m.name) + " at " + std::to_string ((int) rate) + " Hz";
            UserFilterGlide glide;
            glide.prepare (rate, filters (m.hpfFrom, m.lpfFrom, rate));
            const auto to = filters (m.hpfTo, m.lpfTo, rate);
            glide.setTarget (to);
            const int announced = glide.samplesUntilStill();
            const auto samples = glideOf (glide, (int) rate);

            ASSERT_FALSE (glide.isMoving()) << what;
            EXPECT_EQ ((int) samples.size(), announced) << what;
            EXPECT_GE ((double) samples.size(), std::floor (rate * 0.02)) << what;
            EXPECT_LE ((double) samples.size() / rate, m.atMostSeconds) << what;

            // Never faster than the law on the way.
            for (size_t i = 1; i < samples.size(); ++i)
                for (auto [a, b] : { std::pair { samples[i - 1].hpfG, samples[i].hpfG }, std::pair { samples[i - 1].lpfG, samples[i].lpfG } })
                {
                    const double fa = cutoffOf (a, rate), fb = cutoffOf (b, rate);
                    const double fastest = std::min (UserFilterGlide::octavesPerSecondPerHertz * std::max (fa, fb), UserFilterGlide::fastestOctavesPerSecond);
                    ASSERT_LE (std::abs (std::log2 (fb / fa)), fastest / rate * 1.02 + 1.0e-6) << what << " at sample " << i;
                }

            const auto hpf = TptFilter::design (rate, to.hpfCutoff, UserFilterGlide::resonance);
            const auto lpf = TptFilter::design (rate, to.lpfCutoff, UserFilterGlide::resonance);
            EXPECT_EQ (samples.back().hpfG, hpf.g) << what;
            EXPECT_EQ (samples.back().hpfH, hpf.h) << what;
            EXPECT_EQ (samples.back().lpfG, lpf.g) << what;
            EXPECT_EQ (samples.back().lpfH, lpf.h) << what;
            EXPECT_EQ (glide.getHpfCoefficients().g, hpf.g) << what;
            EXPECT_EQ (glide.getLpfCoefficients().g, lpf.g) << what;
        }
}

// Switched on, a filter jumps unheard to two octaves short of its corner, settles there and only then fades its
// share in (smoothly) while its corner glides on; switched off, its corner glides two octaves back first and only
// then does the share fade out, and it stays there. Switched back before it got there, it turns round from where
// it is, heard all the way.
TEST (UserFilterGlide, ASwitchFadesTheShareTwoOctavesShortOfTheCorner)
{
    const double rate = 48000.0;
    const float entryG = TptFilter::design (rate, 125.0f, UserFilterGlide::resonance).g;
    const int settling = (int) std::ceil (rate * 8.0 * 0.225 / 125.0);
    const int fade = (int) (rate * UserFilterGlide::hpfShareSeconds);

    {
        UserFilterGlide glide;
        glide.prepare (rate, filters (0, 20001, rate));
        glide.setTarget (filters (500, 20001, rate));
        const int announced = glide.samplesUntilStill();
        const auto on = glideOf (glide, (int) rate);
        ASSERT_EQ ((int) on.size(), announced);
        ASSERT_GT ((int) on.size(), settling + fade - 1);
        EXPECT_GT (on.front().hpfG, entryG); // already gliding on from where it came in
        EXPECT_LT (on.front().hpfG, entryG * 1.05f);

        for (int i = 0; i < settling; ++i)
            ASSERT_EQ (on[(size_t) i].hpfShare, 0.0f) << "sample " << i << ": heard before it settled";

        EXPECT_GT (on[(size_t) settling].hpfShare, 0.0f);
        EXPECT_LT (on[(size_t) settling].hpfShare, 1.0e-4f); // smoothly
        EXPECT_EQ (on[(size_t) (settling + fade - 1)].hpfShare, 1.0f);
        EXPECT_EQ (on.back().hpfG, TptFilter::design (rate, 500.0f, UserFilterGlide::resonance).g);
        EXPECT_LT ((double) on.size() / rate, 0.06); // in place within 60 ms

        glide.setTarget (filters (0, 20001, rate));
        const int leaving = glide.samplesUntilStill();
        const auto off = glideOf (glide, (int) rate);
        EXPECT_EQ ((int) off.size(), leaving);
        const auto there = std::find_if (off.begin(), off.end(), [&] (const Sample& s) { return s.hpfG == entryG; });
        ASSERT_NE (there, off.end());

        for (auto s = off.begin(); s != there + 1; ++s)
            EXPECT_EQ (s->hpfShare, 1.0f) << "sample " << (s - off.begin()) << ": the share left before the corner got there";

        EXPECT_EQ (off.end() - there - 1, (long) fade);
        EXPECT_EQ (off.back().hpfShare, 0.0f);
        EXPECT_EQ (off.back().hpfG, entryG);
        EXPECT_FALSE (glide.getTarget().hpfOn);
        EXPECT_EQ (glide.getHpfCoefficients().g, entryG);
    }

    {
        // Off half-way down, then on again: the share never left 1 and the corner turns round.
        UserFilterGlide glide;
        glide.prepare (rate, filters (2000, 20001, rate));
        glide.setTarget (filters (0, 20001, rate));
        const Rows store (800);
        const auto& r = store.rows;
        glide.fill (r, 800);
        const float turnedAt = r.hpfG[799];
        EXPECT_EQ (r.hpfShare[799], 1.0f);
        glide.setTarget (filters (2000, 20001, rate));
        const auto back = glideOf (glide, (int) rate);
        ASSERT_FALSE (back.empty());
        EXPECT_GT (back.front().hpfG, turnedAt);
        for (const auto& s : back)
            EXPECT_EQ (s.hpfShare, 1.0f);
    }

    {
        // Switched on and off again before it was heard: nothing is heard and it stays where it came in.
        UserFilterGlide glide;
        glide.prepare (rate, filters (0, 20001, rate));
        glide.setTarget (filters (500, 20001, rate));
        const Rows store (100);
        const auto& r = store.rows;
        glide.fill (r, 100);
        glide.setTarget (filters (0, 20001, rate));
        EXPECT_FALSE (glide.isMoving());
        EXPECT_EQ (glide.samplesUntilStill(), 0);
        for (int i = 0; i < 100; ++i)
            EXPECT_EQ (r.hpfShare[i], 0.0f);
    }
}

// The same new setting again changes nothing; a jump lands at once.
TEST (UserFilterGlide, TheSameTargetAgainKeepsTheGlideAndAJumpLands)
{
    const double rate = 44100.0;
    UserFilterGlide a, b;

    for (auto* glide : { &a, &b })
    {
        glide->prepare (rate, filters (20, 20001, rate));
        glide->setTarget (filters (2000, 8000, rate));
    }

    const Rows store (300);
    const auto& r = store.rows;
    a.fill (r, 300);
    b.fill (r, 100);
    b.setTarget (filters (2000, 8000, rate));
    b.fill (r, 200);
    EXPECT_EQ (a.samplesUntilStill(), b.samplesUntilStill());

    a.land();
    EXPECT_FALSE (a.isMoving());
    EXPECT_EQ (a.getHpfCoefficients().g, TptFilter::design (rate, 2000.0f, UserFilterGlide::resonance).g);
}
