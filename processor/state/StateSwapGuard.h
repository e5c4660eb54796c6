#pragma once

#include <atomic>

namespace nolSig::state
{
// Raises the two state-swap flags for the lifetime of a state replacement and lowers them on every way
// out, exceptions included. While they are up the audio thread keeps processing with the settings it already
// holds (it reads none of the half-applied values) and parameter changes are not tracked as edits. Either
// pointer may be null.
class StateSwapGuard
{
public:
    StateSwapGuard (std::atomic<bool>* stateSwapActiveFlag, std::atomic<bool>* suppressTrackingFlag) noexcept
        : stateSwapActive (stateSwapActiveFlag)
        , suppressParameterTracking (suppressTrackingFlag)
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

        if (stateSwapActive != nullptr)
            stateSwapActive->store (false);
    }

private:
    std::atomic<bool>* stateSwapActive;
    std::atomic<bool>* suppressParameterTracking;

    StateSwapGuard (const StateSwapGuard&) = delete;
    StateSwapGuard& operator= (const StateSwapGuard&) = delete;
};
} // namespace nolSig::state
