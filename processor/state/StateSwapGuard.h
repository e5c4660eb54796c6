#pragma once

#include <atomic>
#include <cstdint>

namespace nolSig::state
{
// Raises the two state-swap flags for the lifetime of a state replacement and lowers them on every way
// out, exceptions included. While they are up the audio thread keeps processing with the settings it already
// holds (it reads none of the half-applied values) and parameter changes are not tracked as edits. The swap
// counter goes up once the new state is complete, before the flag comes down, so the audio thread can tell a new
// state from a move of the controls. Any pointer may be null.
class StateSwapGuard
{
public:
    StateSwapGuard (std::atomic<bool>* stateSwapActiveFlag, std::atomic<bool>* suppressTrackingFlag,
                    std::atomic<std::uint32_t>* stateSwapCounter = nullptr) noexcept
        : stateSwapActive (stateSwapActiveFlag)
        , suppressParameterTracking (suppressTrackingFlag)
        , swapCounter (stateSwapCounter)
    {
        if (suppressParameterTracking != nullptr)
            suppressParameterTracking->store (true);

        if (stateSwapActive != nullptr)
            stateSwapActive->store (true);
    }

    ~StateSwapGuard()
    {
        if (suppressParameterTracking != nullptr)
            suppressParameterTracking->store (false);

        if (swapCounter != nullptr)
            swapCounter->fetch_add (1);

        if (stateSwapActive != nullptr)
            stateSwapActive->store (false);
    }

private:
    std::atomic<bool>* stateSwapActive;
    std::atomic<bool>* suppressParameterTracking;
    std::atomic<std::uint32_t>* swapCounter;

    StateSwapGuard (const StateSwapGuard&) = delete;
    StateSwapGuard& operator= (const StateSwapGuard&) = delete;
};
} // namespace nolSig::state
