// Dirty tracking: a slot is dirty when a parameter is displayed differently from its baseline.

#include "processor/VornaAudioProcessor.h"

#include "processor/params/ParameterIds.h"

#include <cmath>

namespace
{
// Changes arriving while a baseline is captured are ignored for at most this long.
constexpr juce::uint32 baselineCaptureGuardMs = 200;

// Parameters whose displayed value has no decimals, so dirty tracking compares them only after
// rounding to whole numbers.
bool isShownAsWholeNumber (const juce::String& id)
{
    return id == nolSig::ParamIds::globalMix || id == nolSig::ParamIds::limiterButton || id == nolSig::ParamIds::filterButton || id == nolSig::ParamIds::wetPolarity || id == nolSig::ParamIds::channelMode || id == nolSig::ParamIds::vornaMode;
}
} // namespace

juce::uint32 VornaAudioProcessor::systemMilliseconds()
{
    return juce::Time::getMillisecondCounter();
}

void VornaAudioProcessor::setMillisecondClock (MillisecondClock clock) noexcept
{
    // A null clock falls back to the system millisecond counter, so the stored pointer can always
    // be called.
    millisecondClock.store (clock != nullptr ? clock : &systemMilliseconds);
}

// Maps a denormalised value to what the display shows, so two values count as equal exactly when
// they look the same.
double VornaAudioProcessor::quantiseForDisplay (const juce::String& parameterID, double value)
{
    constexpr double off = -1.0;

    // Every high-pass value that rounds below 10 Hz becomes the single off value -1, so 8.4 and
    // 9.6 compare equal; 10.4 gives 10.
    if (parameterID == nolSig::ParamIds::hpfHz)
        return std::round (value) < 10.0 ? off : std::nearbyint (value);

    // Likewise every low-pass value that rounds above 20000 Hz reads as off.
    if (parameterID == nolSig::ParamIds::lpfHz)
        return std::round (value) > 20000.0 ? off : std::nearbyint (value);

    if (isShownAsWholeNumber (parameterID))
        return std::nearbyint (value);

    // All other parameters compare at two decimals: 0.123 and 0.1249 both give 0.12.
    return std::nearbyint (value * 100.0) / 100.0;
}

bool VornaAudioProcessor::sameDisplayedValue (const juce::String& parameterID, float a, float b) const
{
    // Both values arrive normalised 0..1 and are converted to the parameter's own range before
    // quantising; an unknown id falls back to a small tolerance.
    if (auto* parameter = parameterState.getParameter (parameterID))
        return quantiseForDisplay (parameterID, parameter->convertFrom0to1 (a)) == quantiseForDisplay (parameterID, parameter->convertFrom0to1 (b));

    return std::abs (a - b) <= 0.000001f;
}

void VornaAudioProcessor::captureSlotBaseline (int slot)
{
    const SlotLock lock (slotOperationMutex);
    auto& target = slots[(size_t) clampSlot (slot)];

    // Edits that arrive while the baseline is copied are ignored by trackParameterEdit until the
    // deadline is cleared below.
    dirtyTrackingDeadline.extendTo (millisecondClock.load()() + baselineCaptureGuardMs);

    // A missing parameter stores 0, so baseline indices stay aligned with slotParameters.
    for (size_t i = 0; i < target.baseline.size(); ++i)
        target.baseline[i].store (slotParameters[i] != nullptr ? clampUnit (slotParameters[i]->getValue()) : 0.0f);

    target.hasBaseline.store (true);
    // The fresh baseline equals the live values, so no parameter differs yet.
    target.diffMask.store (0);
    target.dirty.store (false);

    dirtyTrackingDeadline.clear();
    requestUiRefresh();
}

void VornaAudioProcessor::recomputeSlotDirty (int slot)
{
    const SlotLock lock (slotOperationMutex);
    auto& target = slots[(size_t) clampSlot (slot)];

    // Without a baseline there is nothing to compare against, so the slot's flags stay as they
    // are.
    if (! target.hasBaseline.load())
        return;

    std::uint32_t mask = 0;

    for (size_t i = 0; i < slotParameters.size(); ++i)
        if (auto* parameter = slotParameters[i])
            if (! sameDisplayedValue (slotParameterIds[i], clampUnit (parameter->getValue()), target.baseline[i].load()))
                mask |= 1u << i;

    target.diffMask.store (mask);

    // The editor is asked to refresh only when the dirty flag actually flips.
    if (target.dirty.exchange (mask != 0) != (mask != 0))
        requestUiRefresh();
}

// Any thread, the audio thread included: atomics only, no lock, no allocation.
void VornaAudioProcessor::trackParameterEdit (const juce::String& parameterID) noexcept
{
    // Edits caused by loading a state or swapping slots are not the user's and do not mark the
    // slot dirty.
    if (suppressParameterTracking.load() || stateSwapActive.load())
        return;

    if (dirtyTrackingDeadline.isPending (millisecondClock.load()()))
        return;

    // An id not in the list gives an index equal to the size, which the next check rejects.
    const auto index = (size_t) std::distance (slotParameterIds.begin(),
                                               std::find (slotParameterIds.begin(), slotParameterIds.end(), parameterID));

    if (index >= slotParameters.size() || slotParameters[index] == nullptr)
        return;

    auto& slot = slots[(size_t) activeSlot()];

    if (! slot.hasBaseline.load())
        return;

    const float value = clampUnit (slotParameters[index]->getValue());
    const bool same = sameDisplayedValue (parameterID, value, slot.baseline[index].load());
    const std::uint32_t bit = 1u << index;

    auto mask = slot.diffMask.load();
    auto updated = same ? (mask & ~bit) : (mask | bit);

    // On failure the update is rebuilt from the latest mask, so concurrent edits to other bits are
    // kept and only this parameter's bit changes.
    while (! slot.diffMask.compare_exchange_weak (mask, updated))
        updated = same ? (mask & ~bit) : (mask | bit);

    if (slot.dirty.exchange (updated != 0) != (updated != 0))
        requestUiRefresh();
}
