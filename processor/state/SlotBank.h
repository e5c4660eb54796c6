#pragma once

#include "processor/rt/DirtyTrackingDeadline.h"
#include "processor/rt/SpinLock.h"
#include "processor/state/LiveStateGate.h"
#include "processor/state/StateSlot.h"
#include "processor/state/StateSwapGuard.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

struct VornaAudioProcessorTestAccess;

namespace nolSig::state
{
// The two A/B slots over one live parameter state: switching, copying, resetting and pasting slots, their preset
// tags and baselines, dirty tracking against the baselines, and the guarded replacement of the live state.
// Slot arguments are clamped into 0..1: negative means A, above 1 means B.
//
// Threads: slot operations run on the message thread or a host thread and take the operation mutex; the audio
// thread only reads isStateSwapActive. trackParameterEdit and the snapshot's flags are lock-free. Every change a
// user could see (a tag, a dirty flag, a baseline, a new live state) ends in the change callback, which may run on
// any thread, the audio thread included, and must only raise a flag.
class SlotBank final : public LiveStateGate
{
public:
    static constexpr int numSlotParameters = numSlotValues;
    using MillisecondClock = juce::uint32 (*)();

    SlotBank (juce::AudioProcessorValueTreeState& parameterState, std::function<void()> onChange);
    ~SlotBank() override;

    //==============================================================================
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

    // Before the first audio: slots without a block take the live state's.
    void seedSlotBlocksIfNeeded();

    //==============================================================================
    // What one slot shows: its tag, its flags and its baseline (normalised values in the slot order).
    struct Snapshot
    {
        juce::String presetTag;
        bool dirty = false;
        bool hasBaseline = false;
        std::array<float, numSlotParameters> baseline {};
        std::uint32_t diffMask = 0;
    };

    Snapshot getSnapshot (int slot);
    int getActiveSlot() const noexcept { return isStateA() ? 0 : 1; }
    bool isStateA() const noexcept { return stateA.load(); }
    bool isSlotDirty (int slot) const noexcept { return slots[(size_t) clampSlot (slot)].dirty.load(); }

    // Ids and parameters of the 15 slot parameters (all but bypass), in the slot order.
    const std::array<juce::String, numSlotParameters>& getSlotParameterIds() const noexcept { return slotParameterIds; }

    //==============================================================================
    // Any thread, the audio thread included: atomics only, no lock, no allocation.
    void trackParameterEdit (const juce::String& parameterID) noexcept;
    bool isStateSwapActive() const noexcept { return stateSwapActive.load(); }
    // How many replacements of the live state have completed.
    std::uint32_t getStateSwapCount() const noexcept { return stateSwapCount.load(); }
    bool isParameterTrackingSuppressed() const noexcept { return suppressParameterTracking.load(); }

    // The clock of the dirty-tracking deadline; tests inject their own.
    void setMillisecondClock (MillisecondClock clock) noexcept;
    rt::DirtyTrackingDeadline& getDirtyTrackingDeadline() noexcept { return dirtyTrackingDeadline; }

    //==============================================================================
    // For the host state: both slots as they stand, the active one refreshed from the live state; and both slots
    // and the live state replaced by restored ones (false, with nothing changed, when the active one cannot be
    // applied). The caller holds the operation mutex.
    struct SavedSlot
    {
        juce::MemoryBlock stateBlock;
        juce::String presetTag;
        bool dirty = false;
        bool hasBaseline = false;
        std::array<float, numSlotParameters> baseline {};
    };

    std::array<SavedSlot, 2> saveSlots();
    bool restoreSlots (const std::array<RestoredSlot, 2>& restored, bool activeIsA);

    // A slot's parameter tree from outside (a saved host state) read into a restorable slot, its baseline and flags checked
    // against the parameters; an invalid RestoredSlot when the block is not a usable parameter tree.
    RestoredSlot readRestoredSlot (const juce::XmlElement& slotXml, const juce::String& presetTag, bool dirty,
                                   const std::array<float, numSlotParameters>* storedBaseline);

    // Runs the change callback.
    void reportChange() noexcept { changed(); }

    // LiveStateGate
    std::recursive_mutex& getOperationMutex() noexcept override { return slotOperationMutex; }
    std::atomic<bool>& getStateSwapFlag() noexcept override { return stateSwapActive; }
    std::atomic<bool>& getSuppressTrackingFlag() noexcept override { return suppressParameterTracking; }
    std::atomic<std::uint32_t>& getStateSwapCounter() noexcept override { return stateSwapCount; }

private:
    friend struct ::VornaAudioProcessorTestAccess;

    // Raises the swap flags for one replacement of the live state; on every way out lowers them, then reports a
    // change.
    struct ScopedStateSwap
    {
        explicit ScopedStateSwap (SlotBank& b)
            : refresh { b }
            , guard (&b.stateSwapActive, &b.suppressParameterTracking, &b.stateSwapCount)
        {
        }

        struct RefreshOnExit
        {
            SlotBank& bank;
            ~RefreshOnExit() { bank.changed(); }
        } refresh;

        StateSwapGuard guard;
    };

    using SlotLock = std::scoped_lock<std::recursive_mutex>;

    static juce::uint32 systemMilliseconds();
    static int clampSlot (int slot) noexcept { return slot <= 0 ? 0 : 1; }
    static float clampUnit (float value) noexcept { return juce::jlimit (0.0f, 1.0f, value); }

    void changed() noexcept;
    void switchToSlot (int target);
    bool replaceLiveState (const juce::MemoryBlock& block);

    // The block's tree when it is readable, of the state type and holds only known parameters with plain
    // numbers, as a project's slot must; otherwise invalid.
    juce::ValueTree decodeCheckedBlock (const juce::MemoryBlock& block) const;

    juce::AudioProcessorValueTreeState& parameterState;
    std::function<void()> onChange;

    std::array<juce::String, numSlotParameters> slotParameterIds;
    std::array<juce::RangedAudioParameter*, numSlotParameters> slotParameters {};

    std::array<StateSlot, 2> slots;
    std::atomic<bool> stateA { true };
    rt::SpinLock slotStateLock;
    rt::SpinLock slotTagLock;
    rt::DirtyTrackingDeadline dirtyTrackingDeadline;

    // Raised while a slot, preset or host state is applied; the audio thread passes audio through meanwhile.
    std::atomic<bool> stateSwapActive { false };
    std::atomic<bool> suppressParameterTracking { false };
    std::atomic<std::uint32_t> stateSwapCount { 0 };

    // Serialises slot operations and both host-state calls; never taken on the audio thread.
    std::recursive_mutex slotOperationMutex;
    std::atomic<bool> slotBlocksSeeded { false };
    std::atomic<MillisecondClock> millisecondClock { &systemMilliseconds };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SlotBank)
};
} // namespace nolSig::state
