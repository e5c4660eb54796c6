// Jumps to a new state: what starts a crossfade and what does not, how long it lasts, and that host blocks of any
// size or channel count during one sound the same.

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
// jump or not; `secondJumpAt` (if any) jumps back to `from`.
void run (CrossfadingChain& chain, std::vector<std::vector<float>>& signal, int block, int jumpAt, bool isJump,
          const RawSettings& from, const RawSettings& to, int secondJumpAt = -1, std::vector<bool>* fading = nullptr)
{
    const int length = (int) signal[0].size();

    for (int done = 0; done < length;)
    {
        const int n = std::min (block, length - done);
        const bool back = secondJumpAt >= 0 && done >= secondJumpAt;
        chain.setSettings (toChainSettings (back || done < jumpAt ? from : to), (done == jumpAt && isJump) || done == secondJumpAt);
        float* pointers[2] = { signal[0].data() + done, signal.size() > 1 ? signal[1].data() + done : nullptr };
        chain.process (pointers, (int) signal.size(), n, 48000.0);

        if (fading != nullptr)
            fading->push_back (chain.isCrossfading());

        done += n;
    }
}
} // namespace

TEST (CrossfadingChain, AJumpToTheSettingsInPlaceChangesNoSample)
{
    auto jumped = makeSignal (2, 9600, 48000.0);
    auto plain = jumped;
    CrossfadingChain a, b;
    a.prepare (48000.0, 256, toChainSettings (loud));
    b.prepare (48000.0, 256, toChainSettings (loud));
    run (a, jumped, 256, 2560, true, loud, loud);
    run (b, plain, 256, 2560, false, loud, loud);
    EXPECT_EQ (jumped, plain);
}

TEST (CrossfadingChain, LastsTwentyMillisecondsAndAJumpDuringItDoesNotStartAnother)
{
    const int fadeLength = (int) std::floor (48000.0 * CrossfadingChain::crossfadeSeconds);
    auto signal = makeSignal (2, 9600, 48000.0);
    CrossfadingChain chain;
    chain.prepare (48000.0, 64, toChainSettings (quiet));
    std::vector<bool> fading;
    run (chain, signal, 64, 1280, true, quiet, loud, 1280 + 640, &fading);

    // Blocks of 64: the fade covers the blocks from the jump until its last sample.
    for (size_t k = 0; k < fading.size(); ++k)
    {
        const int end = (int) (k + 1) * 64;
        EXPECT_EQ (fading[k], end > 1280 && end < 1280 + fadeLength) << "block " << k;
    }
}

TEST (CrossfadingChain, SoundsTheSameInAnyHostBlocks)
{
    for (int channels : { 1, 2 })
    {
        auto reference = makeSignal (channels, 9600, 48000.0);
        CrossfadingChain a;
        a.prepare (48000.0, 256, toChainSettings (quiet));
        auto input = reference;
        run (a, reference, 256, 2560, true, quiet, loud);

        // The jump arrives with a block longer than announced, then odd sizes.
        CrossfadingChain b;
        b.prepare (48000.0, 256, toChainSettings (quiet));
        size_t next = 0;
        const std::vector<int> before { 256 };
        const std::vector<int> after { 1000, 7, 256, 93 };

        for (int done = 0; done < 9600;)
        {
            const bool jumped = done >= 2560;
            const int n = std::min (jumped ? after[next++ % after.size()] : 256, 9600 - done);
            b.setSettings (toChainSettings (jumped ? loud : quiet), done == 2560);
            float* pointers[2] = { input[0].data() + done, channels > 1 ? input[1].data() + done : nullptr };
            b.process (pointers, channels, n, 48000.0);
            done += n;
        }

        for (int c = 0; c < channels; ++c)
            for (size_t i = 0; i < input[(size_t) c].size(); ++i)
                ASSERT_NEAR (input[(size_t) c][i], reference[(size_t) c][i], 1.0e-5f) << channels << " channels, sample " << i;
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
