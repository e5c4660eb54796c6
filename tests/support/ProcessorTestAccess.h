#pragma once

#include "processor/VornaAudioProcessor.h"

// What the tests read and write below the processor's surface: the pending flags, the poller, the prepared block
// size, the meter peaks, the raw parameter values and the slots' stored blocks.
struct VornaAudioProcessorTestAccess
{
    using P = VornaAudioProcessor;

    static std::atomic<bool>& uiRefreshPending (P& p) { return p.uiRefreshPending; }
    static std::atomic<bool>& dirtyRecomputePending (P& p) { return p.dirtyRecomputePending; }
    static nolSig::rt::MessageThreadPoller& poller (P& p) { return p.poller; }
    static std::atomic<int>& preparedBlockSize (P& p) { return p.preparedBlockSize; }
    static std::atomic<float>& inputPeak (P& p) { return p.inputPeak; }
    static std::atomic<float>& outputPeak (P& p) { return p.outputPeak; }
    static std::atomic<float>* rawParameterValue (P& p, int index) { return p.rawParameterValues[(size_t) index]; }

    // The block a slot holds (the active slot's is refreshed only by saving or switching); guard with the lock.
    static nolSig::rt::SpinLock& slotStateLock (P& p) { return p.slotBank.slotStateLock; }
    static juce::MemoryBlock& storedBlock (P& p, int slot) { return p.slotBank.slots[(size_t) slot].stateBlock; }
    static juce::RangedAudioParameter* slotParameter (P& p, int index) { return p.slotBank.slotParameters[(size_t) index]; }
};

using TestAccess = VornaAudioProcessorTestAccess;
