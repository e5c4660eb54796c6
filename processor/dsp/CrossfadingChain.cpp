/*
 * Wraps a SignalChain so that jumps in its settings are crossfaded instead of switched abruptly.
 * On a jump, the outgoing chain copies the running chain's state and keeps processing a copy of
 * the input, while the chain moves at once to the new settings; the two outputs are blended with a
 * raised-cosine weight. A jump that arrives during a fade is held, the latest one winning, and
 * starts on the sample after the running fade ends. prepare must run first, since it sizes the
 * buffers and the fade lengths.
 */
#include "processor/dsp/CrossfadingChain.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace nolSig::dsp
{
namespace
{
// Settings are equal only when every byte matches, including padding.
bool sameBits (const ChainSettings& a, const ChainSettings& b) noexcept { return std::memcmp (&a, &b, sizeof (ChainSettings)) == 0; }
} // namespace

void CrossfadingChain::prepare (double sampleRate, int maximumBlockSize, const ChainSettings& settings)
{
    chain.prepare (sampleRate, maximumBlockSize, settings);
    outgoing.prepare (sampleRate, maximumBlockSize, settings);
    // The buffers use the chain's own maximum block size, which can differ from maximumBlockSize.
    const int blockSize = chain.getMaximumBlockSize();
    outgoingStorage.assign (2 * (size_t) blockSize, 0.0f);
    fadeStorage.assign ((size_t) blockSize, 0.0f);
    const double rate = SignalChain::usableRate (sampleRate);
    // The fade length is floor(rate × crossfadeSeconds) steps; for example, 48000 Hz and 0.01 s
    // would give 480.
    fadeSteps = (int) std::floor (rate * crossfadeSeconds);
    settleSteps = (int) std::floor (rate * settleSeconds);
    fade.reset (fadeSteps);
    fade.setCurrentAndTargetValue (1.0f);
    fading = false;
    settleLeft = 0;
    jumpWaiting = false;
}

// Nothing is left to fade from, so a waiting jump lands at once.
void CrossfadingChain::reset() noexcept
{
    if (jumpWaiting)
    {
        chain.setSettings (waiting);
        chain.jumpToSettingsAtNextBlock();
        jumpWaiting = false;
    }

    chain.reset();
    fade.setCurrentAndTargetValue (1.0f);
    fading = false;
    settleLeft = 0;
}

void CrossfadingChain::setSettings (const ChainSettings& newSettings, bool isJump) noexcept
{
    // A change in filter placement is always handled as a jump.
    isJump = isJump || chain.changesFilterPlacement (newSettings);

    // Taken as a move, a jump during a crossfade would ramp the new chain through every setting in between.
    if (fading && (jumpWaiting || (isJump && ! sameBits (newSettings, chain.getSettings()))))
    {
        waiting = newSettings;
        jumpWaiting = true;
        return;
    }

    // Moves, and jumps that cannot be crossfaded, go straight to the chain.
    if (! (isJump && startCrossfade (newSettings)))
        chain.setSettings (newSettings);
}

bool CrossfadingChain::startCrossfade (const ChainSettings& newSettings) noexcept
{
    // The crossfade is refused when there is no block size, the fade has no steps, nothing
    // changed, or the outgoing chain cannot copy the state.
    if (chain.getMaximumBlockSize() < 1 || fadeSteps < 1 || sameBits (newSettings, chain.getSettings()) || ! outgoing.copyStateFrom (chain))
        return false;

    const int settle = chain.changesUserFilters (newSettings) ? settleSteps : 0;
    chain.setSettings (newSettings);
    chain.jumpToSettingsAtNextBlock();
    fade.reset (fadeSteps + settle);
    // The ramp starts below zero, so the weight stays at 0 during the settle. For example, with
    // fadeSteps 100 and settle 20, it runs from -0.2 to 1 over 120 steps and reaches 0 after 20 of
    // them.
    fade.setCurrentAndTargetValue (-(float) settle / (float) fadeSteps);
    fade.setTargetValue (1.0f);
    fading = true;
    settleLeft = settle;
    return true;
}

SignalChain::Peaks CrossfadingChain::process (float* const* channels, int numChannels, int numSamples, double sampleRate) noexcept
{
    if (! fading || numChannels < 1 || numSamples < 1)
        return chain.process (channels, numChannels, numSamples, sampleRate);

    numChannels = std::min (numChannels, 2);
    const int maxBlock = chain.getMaximumBlockSize();
    SignalChain::Peaks peaks;

    // Each piece is no longer than the chain's maximum block, and stops short at the end of the
    // fade when a jump is waiting, or at the end of the settle.
    for (int start = 0; start < numSamples;)
    {
        float* piece[2] = { channels[0] + start, numChannels == 2 ? channels[1] + start : nullptr };
        int n = std::min (maxBlock, numSamples - start);

        // A waiting jump starts its crossfade on the sample after the running one ends, whatever the host's blocks.
        if (fading && jumpWaiting)
            n = std::min (n, fade.getRemainingSteps());

        // The new chain's limiter takes over the outgoing one's gains when it is first heard.
        if (fading && settleLeft > 0)
            n = std::min (n, settleLeft);

        const auto p = fading ? processFadingPiece (piece, numChannels, n, sampleRate) : chain.process (piece, numChannels, n, sampleRate);
        peaks.input = std::max (peaks.input, p.input);
        peaks.output = std::max (peaks.output, p.output);
        start += n;

        if (settleLeft > 0 && (settleLeft -= n) == 0)
            chain.takeLimiterGainsFrom (outgoing);

        // When the fade ended inside this call and a jump is waiting, it starts now, so the
        // remaining samples fade as well.
        if (! fading && jumpWaiting)
        {
            jumpWaiting = false;

            if (! startCrossfade (waiting))
                chain.setSettings (waiting);
        }
    }

    return peaks;
}

SignalChain::Peaks CrossfadingChain::processFadingPiece (float* const* channels, int numChannels, int n, double rate) noexcept
{
    // The outgoing copy holds two channels spaced one maximum block apart; n never exceeds that
    // block.
    const int stride = chain.getMaximumBlockSize();
    float* old[2] = { outgoingStorage.data(), outgoingStorage.data() + stride };

    for (int c = 0; c < numChannels; ++c)
        std::copy (channels[c], channels[c] + n, old[c]);

    outgoing.process (old, numChannels, n, rate);
    auto peaks = chain.process (channels, numChannels, n, rate);

    // A raised-cosine fade: the new chain starts from the old one's filter states, and the short settling that
    // follows a jump of the filters comes in at a few percent.
    float* a = fadeStorage.data();
    fade.fill (a, n);

    // Maps the ramp value to 0.5 - 0.5·cos(π·a): 0.5 gives 0.5, and 0.1 gives about 0.024.
    for (int i = 0; i < n; ++i)
        a[i] = a[i] >= 1.0f ? 1.0f : (a[i] <= 0.0f ? 0.0f : 0.5f - 0.5f * std::cos (juce::MathConstants<float>::pi * a[i]));
    float outputPeak = 0.0f;

    for (int c = 0; c < numChannels; ++c)
    {
        float* out = channels[c];
        const float* from = old[c];

        for (int i = 0; i < n; ++i)
        {
            const float w = a[i];
            // At weights of exactly 1 or 0, one chain passes through unmixed.
            const float o = w == 1.0f ? out[i] : (w == 0.0f ? from[i] : from[i] * (1.0f - w) + out[i] * w);
            out[i] = o;
            const float m = std::abs (o);
            // Infinite and NaN samples are left out of the peak, since a NaN fails the m <=
            // FLT_MAX test.
            outputPeak = (m > outputPeak && m <= FLT_MAX) ? m : outputPeak;
        }
    }

    // The output peak is that of the mix; the input peak is the new chain's.
    peaks.output = outputPeak;
    fading = fade.isSmoothing();
    return peaks;
}
} // namespace nolSig::dsp
