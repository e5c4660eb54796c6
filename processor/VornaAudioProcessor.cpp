#include "processor/VornaAudioProcessor.h"

#include "processor/params/ParameterIds.h"
#include "processor/params/ParameterLayout.h"

namespace
{
constexpr int pollerIntervalMs = 16;
constexpr int processorTimerIntervalMs = 16;

// Order of `rawParameterValues`.
constexpr std::array<const char*, VornaAudioProcessor::numParameters> rawParameterOrder {
    nolSig::ParamIds::inputGain, nolSig::ParamIds::vornaDrive, nolSig::ParamIds::vornaTone, nolSig::ParamIds::vornaLevel,
    nolSig::ParamIds::vornaBite, nolSig::ParamIds::vornaMode, nolSig::ParamIds::outputGain, nolSig::ParamIds::bypassOn,
    nolSig::ParamIds::limiterButton, nolSig::ParamIds::channelMode, nolSig::ParamIds::filterButton, nolSig::ParamIds::hpfHz,
    nolSig::ParamIds::lpfHz, nolSig::ParamIds::wetPolarity, nolSig::ParamIds::msDelayForPhase, nolSig::ParamIds::globalMix
};

// The slot parameters: every parameter but bypass, in the order of slot baselines.
constexpr std::array<const char*, VornaAudioProcessor::numSlotParameters> slotParameterOrder {
    nolSig::ParamIds::inputGain, nolSig::ParamIds::outputGain, nolSig::ParamIds::vornaDrive, nolSig::ParamIds::vornaLevel,
    nolSig::ParamIds::vornaTone, nolSig::ParamIds::vornaBite, nolSig::ParamIds::vornaMode, nolSig::ParamIds::limiterButton,
    nolSig::ParamIds::filterButton, nolSig::ParamIds::hpfHz, nolSig::ParamIds::lpfHz, nolSig::ParamIds::wetPolarity,
    nolSig::ParamIds::msDelayForPhase, nolSig::ParamIds::globalMix, nolSig::ParamIds::channelMode
};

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
{
    parameterState.state.setProperty ("filterOffSentinelsVersion", 1, nullptr);

    cacheParameterPointers();

    for (size_t i = 0; i < slotParameterOrder.size(); ++i)
    {
        slotParameterIds[i] = slotParameterOrder[i];
        slotParameters[i] = parameterState.getParameter (slotParameterIds[i]);

        if (slotParameters[i] != nullptr)
            parameterState.addParameterListener (slotParameterIds[i], this);
    }

    presetStore = std::make_unique<nolSig::presets::PresetStore> (
        parameterState, "nolSig", "VORNA", &stateSwapActive,
        &suppressParameterTracking,
        [this] (const juce::String& tag) { onPresetLoaded (tag); },
        juce::File(), &slotOperationMutex);
    presetStore->loadDefaultPreset();

    lastDecayTime = meterClock();
    lastBlockTime.store (lastDecayTime);

    poller.startTimer (pollerIntervalMs);
    startTimer (processorTimerIntervalMs);
}

VornaAudioProcessor::~VornaAudioProcessor()
{
    poller.stopTimer();
    poller.pending.store (false);
    cancelPendingUpdate();

    for (const auto& id : slotParameterIds)
        if (id.isNotEmpty())
            parameterState.removeParameterListener (id, this);

    stopTimer();
}

void VornaAudioProcessor::cacheParameterPointers()
{
    for (size_t i = 0; i < rawParameterOrder.size(); ++i)
        rawParameterValues[i] = parameterState.getRawParameterValue (rawParameterOrder[i]);
}

//==============================================================================
const juce::String VornaAudioProcessor::getName() const { return "VORNA"; }
double VornaAudioProcessor::getTailLengthSeconds() const { return 0.0; }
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
    trackParameterEdit (parameterID);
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
    setSlotPresetTag (activeSlot(), tag);
    captureSlotBaseline (activeSlot());
    requestUiRefresh();
}

void VornaAudioProcessor::handleAsyncUpdate()
{
    if (dirtyRecomputePending.exchange (false))
        recomputeSlotDirty (activeSlot());

    if (! uiRefreshPending.exchange (false))
        return;

    sendChangeMessage();
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VornaAudioProcessor();
}
