#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace nolSig::state
{
inline constexpr int numSlotValues = 15;
inline constexpr const char* defaultPresetTag = "Factory/Default";

// One A/B slot. The block and tag are guarded by the processor's slot locks; the baseline and flags are
// read by the editor without a lock, so they are atomics.
struct StateSlot
{
    StateSlot() = default;

    juce::MemoryBlock stateBlock;
    juce::String presetTag { nolSig::state::defaultPresetTag };
    std::array<std::atomic<float>, nolSig::state::numSlotValues> baseline {};
    std::atomic<std::uint32_t> diffMask { 0 };
    std::atomic<bool> dirty { false };
    std::atomic<bool> hasBaseline { false };

    JUCE_DECLARE_NON_COPYABLE (StateSlot)
};

// A slot read from a saved host state before it replaces a live one; `hasBaseline` marks it valid.
struct RestoredSlot
{
    juce::MemoryBlock stateBlock;
    juce::String presetTag;
    std::array<float, nolSig::state::numSlotValues> baseline {};
    std::uint32_t diffMask = 0;
    bool dirty = false;
    bool hasBaseline = false;
};
} // namespace nolSig::state
