#pragma once

#include "MessageThreadPoller.h"
#include "PresetStore.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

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

    // Declared after the state and the swap flags it refers to, so it is destroyed before them.
    std::unique_ptr<PresetStore> presetStore;

    std::array<juce::String, numSlotParameters> slotParameterIds;
    std::array<juce::RangedAudioParameter*, numSlotParameters> slotParameters {};

    // Prepared block size; 0 while released.
    std::atomic<int> preparedBlockSize { 0 };

private:
    void timerCallback() override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    void cacheParameterPointers();
    void requestDirtyRecompute() noexcept;
    void onPresetLoaded (const juce::String& tag);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VornaAudioProcessor)
};
