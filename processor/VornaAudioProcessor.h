#pragma once

#include "processor/rt/DirtyTrackingDeadline.h"
#include "processor/rt/MessageThreadPoller.h"
#include "processor/presets/PresetStore.h"
#include "processor/rt/SpinLock.h"
#include "processor/state/StateSlot.h"
#include "processor/state/StateSwapGuard.h"
#include "processor/dsp/MeterBallistics.h"
#include "processor/dsp/SignalChain.h"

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
    void processPiece (juce::AudioBuffer<float>& buffer, int numChannels, double rate);
    void finishBlock (double rate, int numSamples, nolSig::dsp::SignalChain::Peaks peaks) noexcept;
    nolSig::dsp::ChainSettings readChainSettings() const noexcept;
    double now() const;

    nolSig::dsp::SignalChain chain;
    nolSig::dsp::MeterBallistics meterBallistics;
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
