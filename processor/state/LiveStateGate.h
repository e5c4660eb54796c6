#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

namespace nolSig::state
{
// What a writer of the live parameter state (the preset store) needs from its owner: the one mutex that
// serialises every operation on the live state and the slots, so host-state calls on other threads never see half
// of a change, and the two flags raised while the live state is replaced (see StateSwapGuard).
class LiveStateGate
{
public:
    virtual ~LiveStateGate() = default;

    virtual std::recursive_mutex& getOperationMutex() noexcept = 0;
    virtual std::atomic<bool>& getStateSwapFlag() noexcept = 0;
    virtual std::atomic<bool>& getSuppressTrackingFlag() noexcept = 0;
    virtual std::atomic<std::uint32_t>& getStateSwapCounter() noexcept = 0;
};
} // namespace nolSig::state
