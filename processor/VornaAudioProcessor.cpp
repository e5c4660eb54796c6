#include "processor/VornaAudioProcessor.h"

#include "processor/params/ParameterLayout.h"
#include "processor/presets/SettingsFileNames.h"

namespace
{
constexpr int pollerIntervalMs = 16;
constexpr int processorTimerIntervalMs = 16;

// Sets the flag on every way out of the scope, exceptions included.
template <typename Action>
struct ScopeExit
{
    Action action;
    ~ScopeExit() { action(); }
};
template <typename Action>
ScopeExit (Action) -> ScopeExit<Action>;
} // namespace

//==============================================================================
VornaAudioProcessor::VornaAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    , parameterState (*this, nullptr, "VORNAParamsV1", nolSig::params::createParameterLayout())
    , poller ([this] { handleAsyncUpdate(); })
    , slotBank (parameterState, [this] { requestUiRefresh(); })
    , hostState (slotBank, parameterState, shortcuts)
{
    parameterState.state.setProperty ("filterOffSentinelsVersion", 1, nullptr);

    for (size_t i = 0; i < nolSig::params::rawParameterOrder.size(); ++i)
        rawParameterValues[i] = parameterState.getRawParameterValue (nolSig::params::rawParameterOrder[i]);

    for (const auto& id : slotBank.getSlotParameterIds())
        if (parameterState.getParameter (id) != nullptr)
            parameterState.addParameterListener (id, this);

    presetStore = std::make_unique<nolSig::presets::PresetStore> (
        parameterState, nolSig::presets::makerFolderName, "VORNA", &slotBank, [this] (const juce::String& tag) { onPresetLoaded (tag); });
    presetStore->loadDefaultPreset();

    lastDecayTime.store (meterClock());
    lastBlockTime.store (lastDecayTime.load());

    poller.startTimer (pollerIntervalMs);
    startTimer (processorTimerIntervalMs);
}

VornaAudioProcessor::~VornaAudioProcessor()
{
    poller.stopTimer();
    poller.pending.store (false);
    cancelPendingUpdate();

    for (const auto& id : slotBank.getSlotParameterIds())
        if (id.isNotEmpty())
            parameterState.removeParameterListener (id, this);

    stopTimer();
}

//==============================================================================
const juce::String VornaAudioProcessor::getName() const { return "VORNA"; }

// After the input stops, the output falls below -100 dBFS within this time for every setting and any input within
// full scale, so it never changes and hosts need no notice. Measured with tools/tailmeasure at 44.1 to 192 kHz:
// the longest is 0.563 s (high- and low-pass both at 10 Hz before the pedal, every gain and both saturation
// scales at their top, Drive 10, Vintage, limiter off, a full-scale 10 Hz square wave stopping); 0.75 s leaves a
// clear margin.
double VornaAudioProcessor::getTailLengthSeconds() const { return 0.75; }

bool VornaAudioProcessor::acceptsMidi() const { return false; }
bool VornaAudioProcessor::producesMidi() const { return false; }
bool VornaAudioProcessor::hasEditor() const { return true; }
int VornaAudioProcessor::getNumPrograms() { return 1; }
int VornaAudioProcessor::getCurrentProgram() { return 0; }
void VornaAudioProcessor::setCurrentProgram (int) {}
// Hosts and validators refuse a program without a name.
const juce::String VornaAudioProcessor::getProgramName (int) { return "Default"; }
void VornaAudioProcessor::changeProgramName (int, const juce::String&) {}

// The host's bypass button drives VORNA's own, fading Bypass; without it the wrapper would add a second
// one that cuts and is not saved with the project.
juce::AudioProcessorParameter* VornaAudioProcessor::getBypassParameter() const
{
    return parameterState.getParameter (nolSig::ParamIds::bypassOn);
}

bool VornaAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    const int outputChannels = output.size();

    if (outputChannels < 1 || outputChannels > 2)
        return false;

    return layouts.getMainInputChannelSet() == output;
}

//==============================================================================
void VornaAudioProcessor::releaseResources()
{
    preparedBlockSize.store (0, std::memory_order_relaxed);
    poller.pending.store (false);
    cancelPendingUpdate();
    uiRefreshPending.store (false);
}

//==============================================================================
void VornaAudioProcessor::parameterChanged (const juce::String& parameterID, float)
{
    ScopeExit guard { [this] { requestDirtyRecompute(); } };
    slotBank.trackParameterEdit (parameterID);
}

void VornaAudioProcessor::requestDirtyRecompute() noexcept
{
    dirtyRecomputePending.store (true);
    poller.pending.store (true);
}

void VornaAudioProcessor::requestUiRefresh() noexcept
{
    uiRefreshPending.store (true);
    poller.pending.store (true);
}

void VornaAudioProcessor::onPresetLoaded (const juce::String& tag)
{
    slotBank.setSlotPresetTag (slotBank.getActiveSlot(), tag);
    slotBank.captureSlotBaseline (slotBank.getActiveSlot());
    requestUiRefresh();
}

void VornaAudioProcessor::handleAsyncUpdate()
{
    if (dirtyRecomputePending.exchange (false))
        slotBank.recomputeSlotDirty (slotBank.getActiveSlot());

    if (! uiRefreshPending.exchange (false))
        return;

    sendChangeMessage();
}

//==============================================================================
void VornaAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    hostState.write (destData);
}

void VornaAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    hostState.read (data, sizeInBytes);
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VornaAudioProcessor();
}
