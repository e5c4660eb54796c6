// Jumps to a new state: what starts a crossfade and what does not, how long it lasts, what a jump during one does,
// and that host blocks of any size or channel count during one sound the same.

#include "ChainTestSupport.h"
#include "processor/dsp/CrossfadingChain.h"

#include <gtest/gtest.h>

using namespace chainTest;
using nolSig::dsp::CrossfadingChain;

namespace
{
const RawSettings quiet = with ({ { drive, 2 }, { level, -6 }, { hpfHz, 200 }, { limiter, 1 }, { delayMs, 2 } });
const RawSettings loud = with ({ { drive, 9 }, { level, 6 }, { mode, 1 }, { tone, 8 }, { placement, 1 }, { globalMix, 70 } });

// Runs `signal` in host blocks of `block`; before the block that starts at `jumpAt` the settings become `to`, as a
// jump or not; `secondJumpAt` (if any) jumps to `secondTo`, or back to `from`.
void run (CrossfadingChain& chain, std::vector<std::vector<float>>& signal, int block, int jumpAt, bool isJump,
          const RawSettings& from, const RawSettings& to, int secondJumpAt = -1, std::vector<bool>* fading = nullptr,
          const RawSettings* secondTo = nullptr)
{
    const int length = (int) signal[0].size();

    for (int done = 0; done < length;)
    {
        const int n = std::min (block, length - done);
        const bool second = secondJumpAt >= 0 && done >= secondJumpAt;
        const auto& settings = second ? (secondTo != nullptr ? *secondTo : from) : (done < jumpAt ? from : to);
        chain.setSettings (toChainSettings (settings), (done == jumpAt && isJump) || done == secondJumpAt);
        float* pointers[2] = { signal[0].data() + done, signal.size() > 1 ? signal[1].data() + done : nullptr };
        chain.process (pointers, (int) signal.size(), n, 48000.0);

        if (fading != nullptr)
            fading->push_back (chain.isCrossfading());

        done += n;
    }
}
} // namespace

TEST (CrossfadingChain, AJumpToWhatIsInPlaceOrFadingInChangesNoSample)
{
    // Each run against the same without its last jump.
    const struct
    {
        const char* what;
        const RawSettings& from;
        bool firstIsJump;
        int secondJumpAt;
    } cases[] = {
        { "a jump to the settings in place", loud, false, -1 },
        { "a jump during a crossfade to the state it fades to", quiet, true, 1280 + 320 },
    };

    for (const auto& c : cases)
    {
        auto plain = makeSignal (2, 9600, 48000.0);
        auto jumped = plain;
        CrossfadingChain a, b;
        a.prepare (48000.0, 64, toChainSettings (c.from));
        b.prepare (48000.0, 64, toChainSettings (c.from));
        run (a, plain, 64, 1280, c.firstIsJump, c.from, loud);
        run (b, jumped, 64, 1280, true, c.from, loud, c.secondJumpAt, nullptr, &loud);
        EXPECT_EQ (jumped, plain) << c.what;
    }
}

// A jump that changes the user filters first lets the new chain settle unheard for 20 ms.
TEST (CrossfadingChain, LastsTwentyMillisecondsOrFortyWhereTheFiltersChangeAndAJumpDuringItFollowsOnItsLastSample)
{
    const int fadeLength = (int) std::floor (48000.0 * CrossfadingChain::crossfadeSeconds);
    const int settleLength = (int) std::floor (48000.0 * CrossfadingChain::settleSeconds);
    const RawSettings loudWithTheSameFilters = with (loud, { { hpfHz, 200 }, { placement, 0 } });

    for (const auto* to : { &loud, &loudWithTheSameFilters })
        for (int secondJump : { -1, 1280 + 640 })
        {
            auto signal = makeSignal (2, 9600, 48000.0);
            CrossfadingChain chain;
            chain.prepare (48000.0, 64, toChainSettings (quiet));
            std::vector<bool> fading;
            run (chain, signal, 64, 1280, true, quiet, *to, secondJump, &fading);

            // Blocks of 64: the fade covers the blocks from the jump until its last sample; the jump back waits for
            // it and fades for as long again.
            const int length = fadeLength + (to == &loud ? settleLength : 0);
            const int end = 1280 + (secondJump < 0 ? 1 : 2) * length;

            for (size_t k = 0; k < fading.size(); ++k)
            {
                const int blockEnd = (int) (k + 1) * 64;
                EXPECT_EQ (fading[k], blockEnd > 1280 && blockEnd < end) << "block " << k << ", second jump " << secondJump
                                                                         << (to == &loud ? ", filters changed" : "");
            }
        }
}

TEST (CrossfadingChain, SoundsTheSameInAnyHostBlocks)
{
    for (int channels : { 1, 2 })
        for (bool jumpBack : { false, true })
        {
            // With a jump back 10.7 ms after the first, which waits for the first crossfade to end.
            const int secondJump = jumpBack ? 3072 : -1;
            auto reference = makeSignal (channels, 9600, 48000.0);
            CrossfadingChain a;
            a.prepare (48000.0, 256, toChainSettings (quiet));
            auto input = reference;
            run (a, reference, 256, 2560, true, quiet, loud, secondJump);

            // The jump arrives with a block longer than announced, then odd sizes.
            CrossfadingChain b;
            b.prepare (48000.0, 256, toChainSettings (quiet));
            size_t next = 0;
            const std::vector<int> after { 512, 7, 256, 93, 1000 };

            for (int done = 0; done < 9600;)
            {
                const bool jumped = done >= 2560 && (secondJump < 0 || done < secondJump);
                const int n = std::min (done >= 2560 ? after[next++ % after.size()] : 256, 9600 - done);
                b.setSettings (toChainSettings (jumped ? loud : quiet), done == 2560 || done == secondJump);
                float* pointers[2] = { input[0].data() + done, channels > 1 ? input[1].data() + done : nullptr };
                b.process (pointers, channels, n, 48000.0);
                done += n;
            }

            for (int c = 0; c < channels; ++c)
                for (size_t i = 0; i < input[(size_t) c].size(); ++i)
                    ASSERT_NEAR (input[(size_t) c][i], reference[(size_t) c][i], 1.0e-5f)
                        << channels << " channels, " << (jumpBack ? "jumping back, " : "") << "sample " << i;
        }
}

TEST (CrossfadingChain, AResetDuringACrossfadeEndsItAndForgetsBothSounds)
{
    auto signal = makeSignal (2, 2560, 48000.0);
    CrossfadingChain chain;
    chain.prepare (48000.0, 256, toChainSettings (quiet));
    run (chain, signal, 256, 2304, true, quiet, loud);
    ASSERT_TRUE (chain.isCrossfading());

    chain.reset();
    EXPECT_FALSE (chain.isCrossfading());
    std::vector<std::vector<float>> silence (2, std::vector<float> (960, 0.0f));
    run (chain, silence, 256, 0, false, loud, loud);

    for (const auto& ch : silence)
        for (float v : ch)
            ASSERT_EQ (v, 0.0f);
}

// A stop while a jump waits for the running crossfade: the newest state plays at once, as from a fresh start.
TEST (CrossfadingChain, AResetWhileAJumpWaitsStartsOnTheNewestState)
{
    auto signal = makeSignal (2, 2560, 48000.0);
    CrossfadingChain chain;
    chain.prepare (48000.0, 256, toChainSettings (quiet));
    run (chain, signal, 256, 2048, true, quiet, loud, 2304);
    ASSERT_TRUE (chain.isCrossfading());
    chain.reset();

    auto afterReset = makeSignal (2, 4800, 48000.0, 3);
    auto fresh = afterReset;
    CrossfadingChain reference;
    reference.prepare (48000.0, 256, toChainSettings (quiet));
    run (chain, afterReset, 256, 0, false, quiet, quiet);
    run (reference, fresh, 256, 0, false, quiet, quiet);
    EXPECT_EQ (afterReset, fresh);
}
