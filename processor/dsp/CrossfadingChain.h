#pragma once

#include "processor/dsp/ControlRamp.h"
#include "processor/dsp/SignalChain.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace nolSig::dsp
{
// The signal chain as the processor runs it. A move of the controls (automation, a knob) ramps through the
// settings in between, like any chain. A jump to a whole new state (an A/B switch, a preset, a restored project,
// a paste) crossfades instead: a copy of the chain goes on playing the old settings while the chain plays the new
// ones from the first sample, and the output fades from the one to the other over 20 ms. Settings in between can
// be louder than both ends (drive against its compensation, filters before a saturating stage); a crossfade of
// the two ends never is. A jump that comes while a crossfade runs waits for its end and then crossfades from
// there: only the newest state is heard, nothing in between ramps, and the newest is in place within two
// crossfades.
// The user filters moved to the other placement are taken as a jump too: the pedal between the two placements
// hears another signal (see SignalChain::changesFilterPlacement). Every other move of the user filters the chain
// makes itself, inside its filter section. A jump that lands the user filters somewhere new first lets the new
// chain play unheard for 20 ms, so that its filters and the pedal behind them settle on the signal, then
// crossfades; the new chain's limiter then takes over the outgoing one's gains, so what it heard unheard never
// ducks the sound.
// Audio thread: setSettings, process and reset never allocate, lock or wait. prepare allocates.
class CrossfadingChain
{
public:
    CrossfadingChain() = default;

    void prepare (double sampleRate, int maximumBlockSize, const ChainSettings& settings);
    void reset() noexcept;

    // A jump to the settings already in place changes nothing. Once a jump waits for the running crossfade, every
    // later setting (jump or move) replaces what waits.
    void setSettings (const ChainSettings& newSettings, bool isJump) noexcept;

    SignalChain::Peaks process (float* const* channels, int numChannels, int numSamples, double sampleRate) noexcept;

    int getMaximumBlockSize() const noexcept { return chain.getMaximumBlockSize(); }
    bool isCrossfading() const noexcept { return fading; }

    static constexpr double crossfadeSeconds = (double) 0.02f;
    static constexpr double settleSeconds = 0.02;

private:
    bool startCrossfade (const ChainSettings& newSettings) noexcept;
    SignalChain::Peaks processFadingPiece (float* const* channels, int numChannels, int numSamples, double rate) noexcept;

    SignalChain chain, outgoing;
    // Runs to 1 over the crossfade; from below 0 when the new chain settles unheard first.
    ControlRamp fade;
    int fadeSteps = 0, settleSteps = 0;
    // Samples until the new chain is first heard.
    int settleLeft = 0;
    bool fading = false;

    // The newest jump's settings while they wait for the running crossfade to end.
    ChainSettings waiting;
    bool jumpWaiting = false;

    // The outgoing chain's copy of the input, then its output, and the fade's per-sample values; sized in prepare.
    std::vector<float> outgoingStorage;
    std::vector<float> fadeStorage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CrossfadingChain)
};
} // namespace nolSig::dsp
