// How the user filters get from one setting to another: the stages a move goes through, and a move that sounds
// the same whatever the host's blocks.

#include "ChainTestSupport.h"
#include "processor/dsp/CrossfadingChain.h"
#include "processor/dsp/UserFilterMorph.h"

#include <gtest/gtest.h>

using nolSig::dsp::UserFilterMorph;
using nolSig::dsp::UserFilterSetting;
using namespace chainTest;

namespace
{
UserFilterSetting filters (float hpfHz, float lpfHz, double rate = 48000.0) { return UserFilterMorph::settingFor (hpfHz, lpfHz, rate); }

float octavesBetween (float a, float b) { return std::abs (std::log2 (b / a)); }
} // namespace

// Every stage of a move: an off filter rests at its outermost corner, a filter switches on or off two octaves from
// the corner it is given or had at most (straight there when that is within an octave of rest), a corner never
// moves more than two octaves, and the move ends on its target in the fewest such stages.
TEST (UserFilterMorph, AMoveGoesInStagesOfAtMostTwoOctavesAndEndsOnItsTarget)
{
    constexpr float off = -1.0f;
    const struct
    {
        float hpfFrom, lpfFrom, hpfTo, lpfTo;
        int stages;
    } moves[] = {
        { off, off, 500, off, 2 }, // switched on 2 octaves short, then the last 2 octaves
        { off, off, 20, off, 1 },  // within an octave of rest: straight
        { off, off, 40, off, 2 },  // on at rest, then up
        { 500, off, off, off, 2 }, // the same way out
        { 15, off, off, off, 1 },
        { 20, off, 20000, off, 5 }, // ten octaves
        { 20000, off, 20, off, 5 },
        { off, off, off, 800, 2 },  // the low-pass, mirrored
        { 800, off, off, 6000, 2 }, // one off, the other on
        { off, 6000, 500, 400, 2 }, // both at once: as many stages as the longer way
        { 100, 100, 101, 99, 1 },
        { off, off, off, off, 0 },
    };

    for (const auto& m : moves)
    {
        auto hz = [] (float v, bool high) { return v == off ? (high ? 0.0f : 20001.0f) : v; };
        const auto from = filters (hz (m.hpfFrom, true), hz (m.lpfFrom, false));
        const auto target = filters (hz (m.hpfTo, true), hz (m.lpfTo, false));
        const std::string what = std::to_string (m.hpfFrom) + "/" + std::to_string (m.lpfFrom) + " -> " + std::to_string (m.hpfTo) + "/" + std::to_string (m.lpfTo);

        UserFilterMorph morph;
        morph.prepare (48000.0, from);
        morph.setTarget (target);
        auto at = from;
        int stages = 0;

        for (; morph.startStageIfDue() && stages < 20; ++stages)
        {
            const auto next = morph.getSet (morph.getIncomingSet()).setting;

            for (const auto& [onA, cutoffA, onB, cutoffB, rest, given, had] :
                 { std::tuple { at.hpfOn, at.hpfCutoff, next.hpfOn, next.hpfCutoff, 10.0f, target.hpfCutoff, from.hpfCutoff },
                   std::tuple { at.lpfOn, at.lpfCutoff, next.lpfOn, next.lpfCutoff, 20000.0f, target.lpfCutoff, from.lpfCutoff } })
            {
                if (! onB)
                    EXPECT_EQ (cutoffB, rest) << what << ": an off filter rests at its outermost corner";

                if (onA && onB)
                    EXPECT_LE (octavesBetween (cutoffA, cutoffB), 2.0f + 1.0e-3f) << what << ", stage " << stages;
                else if (onA != onB)
                    EXPECT_LE (onB ? octavesBetween (cutoffB, given) : octavesBetween (cutoffA, had), 2.0f + 1.0e-3f)
                        << what << ", stage " << stages << ": switched at " << (onB ? cutoffB : cutoffA);
            }

            while (morph.getPhase() != UserFilterMorph::Phase::resting)
                morph.advance (morph.samplesLeftInPhase());

            at = next;
        }

        EXPECT_EQ (stages, m.stages) << what;
        EXPECT_EQ (at, target) << what;
    }
}

// A move starting on a boundary that every block size shares sounds the same sample for sample in any blocks: its
// stages begin and end on their own samples.
TEST (UserFilterMorph, AMoveSoundsTheSameInAnyHostBlocks)
{
    const double rate = 44100.0;
    const int changeAt = 4096 * 3;
    const RawSettings from = with ({ { drive, 8 }, { lpfHz, 6000 } });
    const RawSettings to = with ({ { drive, 8 }, { hpfHz, 500 }, { lpfHz, 300 } });
    std::vector<std::vector<float>> reference;

    for (int block : { 4096, 512, 64, 1, 333 })
    {
        auto signal = makeSignal (2, changeAt + (int) (rate * 0.4), rate);
        nolSig::dsp::CrossfadingChain chain;
        chain.prepare (rate, 4096, toChainSettings (from));

        for (int done = 0; done < (int) signal[0].size();)
        {
            const int n = std::min ({ block, (int) signal[0].size() - done, done < changeAt ? changeAt - done : block });
            chain.setSettings (toChainSettings (done < changeAt ? from : to), false);
            float* pointers[2] = { signal[0].data() + done, signal[1].data() + done };
            chain.process (pointers, 2, n, rate);
            done += n;
        }

        if (reference.empty())
            reference = signal;
        else
            EXPECT_EQ (signal, reference) << "blocks of " << block;
    }
}
