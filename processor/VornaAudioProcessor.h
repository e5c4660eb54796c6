#pragma once

#include "processor/dsp/MeterBallistics.h"
#include "processor/dsp/CrossfadingChain.h"
#include "processor/params/ParameterTable.h"
#include "processor/presets/PresetStore.h"
#include "processor/rt/MessageThreadPoller.h"
#include "processor/state/HostStateCodec.h"
#include "processor/state/KeyboardShortcutSwitch.h"
#include "processor/state/SlotBank.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>

// The plug-in's processor: it reads the parameters, hands the signal chain its settings and feeds the meters; it
// owns the A/B slots with the host state and the preset store, and carries every processor-side change to the
// message thread (one change message per poller tick that found a request).
//
// The editor's surface (message thread unless noted):
//   - addChangeListener / removeChangeListener (the juce::ChangeBroadcaster base): slot tags, flags, baselines or
//     the live state changed; re-read them.
//   - getParameterState(): the 16 parameters and their value tree.
//   - getSlotBank(): the A/B slot operations, getSnapshot (tag, dirty, baseline, has-baseline), getActiveSlot,
//     isStateA.
//   - getPresetStore(): listing, loading and saving presets.
//   - getKeyboardShortcutSwitch(): isEnabled, setByUser (switch file or editor toggle), isDecidedByUser.
//   - getInputMeterPosition / getOutputMeterPosition (0..1), isTransportActive: any thread, lock-free.
//   - set/getBiteSaturationScale, set/getDriveSaturationScale: the tuning panel's scales; any thread.
//   - getMainChannelCount(): 1 (mono) or 2 (stereo), the accepted bus layout.
class VornaAudioProcessor final : public juce::AudioProcessor,
                                  public juce::ChangeBroadcaster,
                                  private juce::Timer,
                                  private juce::AsyncUpdater,
                                  private juce::AudioProcessorValueTreeState::Listener
{
public:
    static constexpr int numParameters = nolSig::params::numParameters;
    static constexpr int numSlotParameters = nolSig::params::numSlotParameters;

    VornaAudioProcessor();
    ~VornaAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void reset() override;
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
    juce::AudioProcessorValueTreeState& getParameterState() noexcept { return parameterState; }
    const juce::AudioProcessorValueTreeState& getParameterState() const noexcept { return parameterState; }
    nolSig::state::SlotBank& getSlotBank() noexcept { return slotBank; }
    nolSig::presets::PresetStore& getPresetStore() noexcept { return *presetStore; }
    nolSig::state::KeyboardShortcutSwitch& getKeyboardShortcutSwitch() noexcept { return shortcuts; }

    float getInputMeterPosition() const noexcept { return inputMeterPosition.load (std::memory_order_relaxed); }
    float getOutputMeterPosition() const noexcept { return outputMeterPosition.load (std::memory_order_relaxed); }
    bool isTransportActive() const noexcept { return transportActive.load (std::memory_order_relaxed); }

    // The scales as the chain uses them (clamped; the defaults for non-finite values). Read once per block.
    float getBiteSaturationScale() const noexcept;
    float getDriveSaturationScale() const noexcept;
    void setBiteSaturationScale (float scale) noexcept { biteSaturationScale.store (scale); }
    void setDriveSaturationScale (float scale) noexcept { driveSaturationScale.store (scale); }

    int getMainChannelCount() const noexcept { return getMainBusNumOutputChannels(); }

    //==============================================================================
    // Asks the editor (if any) to re-read slot tags, flags and baselines on the message thread. Any thread.
    void requestUiRefresh() noexcept;

    // Runs on the message thread from the poller only.
    void handleAsyncUpdate() override;

    // The idle fall of the meters; run by the processor's 16 ms timer.
    void decayMetersWhenIdle();

    // Seconds of a monotonic clock for the meters; tests replace it before processing starts.
    void setMeterClock (std::function<double()> clock) { meterClock = std::move (clock); }

private:
    friend struct VornaAudioProcessorTestAccess;

    void timerCallback() override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    void requestDirtyRecompute() noexcept;
    void onPresetLoaded (const juce::String& tag);

    void processPiece (juce::AudioBuffer<float>& buffer, int numChannels, double rate);
    void finishBlock (double rate, int numSamples, nolSig::dsp::SignalChain::Peaks peaks) noexcept;
    void clearMeters() noexcept;
    nolSig::dsp::ChainSettings readChainSettings() const noexcept;
    double now() const;

    juce::AudioProcessorValueTreeState parameterState;

    // Denormalised live values read by the audio thread, in the order of `rawParameterOrder`.
    std::array<std::atomic<float>*, numParameters> rawParameterValues {};

    nolSig::rt::MessageThreadPoller poller;

    std::atomic<bool> dirtyRecomputePending { false };
    std::atomic<bool> uiRefreshPending { false };

    nolSig::state::KeyboardShortcutSwitch shortcuts;

    // Prepared block size; 0 while released.
    std::atomic<int> preparedBlockSize { 0 };

    // Written by the editor's tuning panel; read once per block.
    std::atomic<float> biteSaturationScale { 2.5f };
    std::atomic<float> driveSaturationScale { 7.5f };

    nolSig::dsp::CrossfadingChain chain;
    // The swap count of the state the chain last took its settings from; audio thread only (and prepareToPlay).
    std::uint32_t chainStateSwapCount = 0;

    // Meter display positions (0..1) and the peaks behind them. lastDecayTime is written by prepareToPlay (a host
    // thread) and by the timer (the message thread).
    nolSig::dsp::MeterBallistics meterBallistics;
    std::atomic<float> inputMeterPosition { 0.0f };
    std::atomic<float> outputMeterPosition { 0.0f };
    std::atomic<float> inputPeak { 0.0f };
    std::atomic<float> outputPeak { 0.0f };
    std::atomic<double> lastBlockTime { 0.0 };
    std::atomic<double> lastDecayTime { 0.0 };
    std::atomic<bool> transportActive { false };
    std::function<double()> meterClock { [] { return juce::Time::getMillisecondCounterHiRes() / 1000.0; } };

    nolSig::state::SlotBank slotBank;
    nolSig::state::HostStateCodec hostState;

    // Declared after the slots, the swap flags and the mutex it refers to, so it is destroyed before them.
    std::unique_ptr<nolSig::presets::PresetStore> presetStore;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VornaAudioProcessor)
};
