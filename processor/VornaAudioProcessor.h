#pragma once

#include "processor/rt/DirtyTrackingDeadline.h"
#include "processor/rt/MessageThreadPoller.h"
#include "processor/presets/PresetStore.h"
#include "processor/rt/SpinLock.h"
#include "processor/state/StateSlot.h"
#include "processor/state/StateSwapGuard.h"
#include "processor/dsp/BiquadStage.h"
#include "processor/dsp/LinearRamp.h"
#include "processor/dsp/MeterBallistics.h"
#include "processor/dsp/OutputLimiter.h"
#include "processor/dsp/PhaseDelay.h"
#include "processor/dsp/UserFilterSection.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <mutex>
#include <functional>
#include <limits>
#include <vector>

class VornaAudioProcessor final : public juce::AudioProcessor,
                                  public juce::ChangeBroadcaster,
                                  private juce::Timer,
                                  private juce::AsyncUpdater,
                                  private juce::AudioProcessorValueTreeState::Listener
{
public:
    static constexpr int numParameters = 16;
    static constexpr int numSlotParameters = 15;

    VornaAudioProcessor();
    ~VornaAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    juce::AudioProcessorParameter* getBypassParameter() const override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    // Asks the editor (if any) to re-read slot tags, flags and baselines on the message thread.
    void requestUiRefresh() noexcept;

    // Runs on the message thread from the poller only.
    void handleAsyncUpdate() override;

    juce::AudioProcessorValueTreeState& getParameterState() noexcept { return parameterState; }

    juce::AudioProcessorValueTreeState parameterState;

    // Denormalised live values read by the audio thread, in the order of `rawParameterOrder`.
    std::array<std::atomic<float>*, numParameters> rawParameterValues {};

    nolSig::rt::MessageThreadPoller poller;

    std::atomic<bool> dirtyRecomputePending { false };
    std::atomic<bool> uiRefreshPending { false };

    // Raised while a slot, preset or host state is applied; the audio thread passes audio through meanwhile.
    std::atomic<bool> stateSwapActive { false };
    std::atomic<bool> suppressParameterTracking { false };

    // Bit 0: keyboard shortcuts on; bit 1: the value came from the switch file or an editor toggle.
    std::atomic<int> uiShortcutsState { 1 };

    std::array<juce::String, numSlotParameters> slotParameterIds;
    std::array<juce::RangedAudioParameter*, numSlotParameters> slotParameters {};

    // Prepared block size; 0 while released.
    std::atomic<int> preparedBlockSize { 0 };

    //==============================================================================
    // Signal chain and meters (VornaAudioProcessorAudio.cpp) ------------------------
public:
    float getBiteSaturationScale() const noexcept;
    float getDriveSaturationScale() const noexcept;

    // Written by the editor's tuning panel; read once per block.
    std::atomic<float> biteSaturationScale { 2.5f };
    std::atomic<float> driveSaturationScale { 7.5f };

    // Meter display positions (0..1) and the peaks behind them; read by the editor at any time.
    std::atomic<float> inputMeterPosition { 0.0f };
    std::atomic<float> outputMeterPosition { 0.0f };
    std::atomic<float> inputPeak { 0.0f };
    std::atomic<float> outputPeak { 0.0f };
    std::atomic<double> lastBlockTime { 0.0 };
    double lastDecayTime = 0.0;
    std::atomic<bool> transportActive { false };

    // The idle fall of the meters; run by the processor's 16 ms timer.
    void decayMetersWhenIdle();

    // Seconds of a monotonic clock; tests replace it before processing starts.
    std::function<double()> meterClock { [] { return juce::Time::getMillisecondCounterHiRes() / 1000.0; } };

private:
    // While a cutoff ramps, the user filter coefficients follow it every this many samples.
    static constexpr int userFilterCadence = 32;

    enum ControlIndex
    {
        ctlInputGain,
        ctlOutputGain,
        ctlMix,
        ctlBypass,
        ctlLevel,
        ctlDriveGain,
        ctlDriveComp,
        ctlBiteAmount,
        ctlBiteDrive,
        ctlBiteNorm,
        ctlBiteMix,
        ctlHpfOn,
        ctlLpfOn,
        ctlPlacement,
        ctlLimiterOn,
        ctlReleaseCoef,
        ctlChannelLink,
        ctlDelay,
        ctlPolarity,
        numControls,
        // Scratch rows of a ramping block for the two cutoffs.
        rowHpfCutoff = numControls,
        rowLpfCutoff,
        numControlRows
    };

    using Ramp = nolSig::dsp::LinearRamp;

    void processPiece (juce::AudioBuffer<float>& buffer, int numChannels, double rate);
    void processSwapPath (juce::AudioBuffer<float>& buffer, int numChannels);
    void setBlockTargets (int numChannels, float rate);
    void updateUserFilterCoefficients (float hpfCutoff, float lpfCutoff, bool force) noexcept;
    void updateVoicingFilters (float sampleRate, bool force) noexcept;
    void finishBlock (double rate, int numSamples, float blockInputPeak, float blockOutputPeak) noexcept;
    bool anyRampMoving (int numChannels) const noexcept;
    bool blockInputsChanged (int numChannels, float rate) noexcept;
    template <int NumChannels, typename Controls>
    void runChain (float* const* channels, float* const* dry, int numSamples, const Controls& controls,
                   float& blockInputPeak, float& blockOutputPeak) noexcept;
    float readParameter (int index, float fallback) const noexcept;
    int readChoice (int index, int lastIndex) const noexcept;
    bool readSwitch (int index) const noexcept;
    double now() const;

    double preparedSampleRate = 44100.0;

    nolSig::dsp::UserFilterSection userFiltersPre, userFiltersPost;
    nolSig::dsp::TptFilter::Coefficients hpfCoefficients, lpfCoefficients;
    float lastHpfCutoff = -1.0f, lastLpfCutoff = -1.0f;
    int filterUpdateCountdown = 0;

    nolSig::dsp::BiquadStage modeHighPass, midPeak, topLowPass, toneLowPass, bitePresence;
    float voicingSampleRate = std::numeric_limits<float>::quiet_NaN();
    float voicingTone = std::numeric_limits<float>::quiet_NaN();
    bool voicingVintage = false;

    // Conversion caches: NaN until the first block computes them.
    static constexpr float unset = std::numeric_limits<float>::quiet_NaN();
    float cachedInputDb = unset, cachedInputGain = 1.0f, cachedOutputDb = unset, cachedOutputGain = 1.0f;
    float cachedLevelDb = unset, cachedLevelGain = 1.0f;
    float cachedDrive = unset, cachedDriveScale = unset, cachedDriveGain = 1.0f, cachedDriveComp = 1.0f;
    float cachedBite = unset, cachedBiteScale = unset;
    float cachedBiteAmount = 0.0f, cachedBiteDrive = 1.0f, cachedBiteNorm = 1.0f, cachedBiteMix = 0.0f;

    Ramp inputGainRamp, outputGainRamp, mixRamp, bypassRamp, levelRamp, driveGainRamp, driveCompRamp,
        biteAmountRamp, biteDriveRamp, biteNormRamp, biteMixRamp, hpfCutoffRamp, lpfCutoffRamp, hpfOnRamp,
        lpfOnRamp, placementRamp;
    Ramp limiterOnRamp, releaseCoefRamp, channelLinkRamp, delayRamp, polarityRamp;

    // What the last block's targets were set from (raw parameter bits, both scales, rate, channels); while it
    // stays the same and the ramps have settled, a block needs neither new targets nor a look at every ramp.
    std::array<std::uint32_t, numParameters + 4> lastBlockInputs {};
    bool blockInputsKnown = false;
    bool rampsSettled = false;

    nolSig::dsp::OutputLimiter limiter;
    nolSig::dsp::PhaseDelay phaseDelay;
    int maxDelaySamples = 0;

    nolSig::dsp::MeterBallistics meterBallistics;

    // Per-sample control values of a ramping block, the user filter coefficient segments and the dry copy;
    // sized in prepareToPlay.
    std::vector<float> controlStorage;
    std::vector<nolSig::dsp::CoefficientSegment> coefficientSegments;
    std::vector<float> dryStorage;
    // ------------------------------------------------------------------------------ end of signal chain

private:
    void timerCallback() override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    void cacheParameterPointers();
    void requestDirtyRecompute() noexcept;
    void onPresetLoaded (const juce::String& tag);

    //==============================================================================
    // A/B slots, dirty tracking and host state
    // (VornaAudioProcessorSlots.cpp, VornaAudioProcessorDirty.cpp, VornaAudioProcessorState.cpp)
public:
    using MillisecondClock = juce::uint32 (*)();

    // Slot arguments are clamped into 0..1: negative means A, above 1 means B.
    void switchToSlotA();
    void switchToSlotB();
    bool copySlot (int fromSlot, int toSlot);
    bool resetSlotToDefaults (int slot);
    bool setSlotState (int slot, const juce::MemoryBlock& block);
    void setSlotMeta (int slot, const juce::String& tag, bool dirty, bool hasBaseline, const std::vector<float>& values);
    bool getSlotState (int slot, juce::MemoryBlock& out);
    bool getSlotTree (int slot, juce::ValueTree& out);
    bool isValidStateBlock (const juce::MemoryBlock& block) const;
    void setSlotPresetTag (int slot, const juce::String& tag);
    void setSlotPresetTags (const juce::String& tagA, const juce::String& tagB);
    void getSlotPresetTags (juce::String& tagA, juce::String& tagB);
    void captureSlotBaseline (int slot);
    void recomputeSlotDirty (int slot);

    bool sameDisplayedValue (const juce::String& parameterID, float a, float b) const;
    static double quantiseForDisplay (const juce::String& parameterID, double value);

    // The live state as a slot block (empty on failure), and the guarded replacement of the live state.
    void captureLiveState (juce::MemoryBlock& out);
    bool applyStateBlock (const juce::MemoryBlock& block);

    // The clock of the dirty-tracking deadline; tests inject their own.
    void setMillisecondClock (MillisecondClock clock) noexcept;

    std::array<nolSig::state::StateSlot, 2> slots;
    std::atomic<bool> isStateA { true };
    nolSig::rt::SpinLock slotStateLock;
    nolSig::rt::SpinLock slotTagLock;
    nolSig::rt::DirtyTrackingDeadline dirtyTrackingDeadline;

private:
    // Raises the swap flags for one replacement of the live state; on every way out lowers them, then
    // asks for a refresh.
    struct ScopedStateSwap
    {
        explicit ScopedStateSwap (VornaAudioProcessor& p)
            : refresh { p }
            , guard (&p.stateSwapActive, &p.suppressParameterTracking)
        {
        }

        struct RefreshOnExit
        {
            VornaAudioProcessor& processor;
            ~RefreshOnExit() { processor.endStateSwap(); }
        } refresh;

        nolSig::state::StateSwapGuard guard;
    };

    static juce::uint32 systemMilliseconds();
    using SlotLock = std::scoped_lock<std::recursive_mutex>;

    static int clampSlot (int slot) noexcept { return slot <= 0 ? 0 : 1; }
    static float clampUnit (float value) noexcept { return juce::jlimit (0.0f, 1.0f, value); }
    int activeSlot() const noexcept { return isStateA.load() ? 0 : 1; }

    void switchToSlot (int target);
    bool replaceLiveState (const juce::MemoryBlock& block);
    void endStateSwap() noexcept;
    void trackParameterEdit (const juce::String& parameterID) noexcept;
    void seedSlotBlocksIfNeeded();
    nolSig::state::RestoredSlot readSlotFromStateXml (const juce::XmlElement& root, int slot);
    juce::String formatBaselineList (int slot) const;

    // Serialises slot operations and both host-state calls; never taken on the audio thread.
    std::recursive_mutex slotOperationMutex;
    std::atomic<bool> slotBlocksSeeded { false };
    std::atomic<MillisecondClock> millisecondClock { &systemMilliseconds };
    // (end of A/B slots, dirty tracking and host state)

public:
    // Declared after the state, the swap flags and the mutex it refers to, so it is destroyed before them.
    std::unique_ptr<nolSig::presets::PresetStore> presetStore;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VornaAudioProcessor)
};
