#pragma once

#include <functional>
#include <string>

namespace vornaTest
{
// A FIFO at a path, for code that must never open it blocking. Should the guarded code still be inside after
// the timeout, the watchdog opens the FIFO's other end (again and again) so that every blocked open returns:
// a regression then fails the test instead of hanging the run. The FIFO is removed at the end.
class FifoWatchdog
{
public:
    // The parent folder must exist.
    explicit FifoWatchdog (std::string fifoPath);
    ~FifoWatchdog();

    bool wasCreated() const noexcept { return created; }

    // Runs the code on this thread; true when it returned within the timeout without help.
    bool returnsPromptly (const std::function<void()>& code, int timeoutMilliseconds = 10000);

private:
    std::string path;
    bool created = false;

    FifoWatchdog (const FifoWatchdog&) = delete;
    FifoWatchdog& operator= (const FifoWatchdog&) = delete;
};
} // namespace vornaTest
