/*
 * Runs the stored callback on a timer tick only when some thread has set `pending` since the last
 * tick that ran it.
 */
#include "processor/rt/MessageThreadPoller.h"

namespace nolSig::rt
{
MessageThreadPoller::MessageThreadPoller (std::function<void()> callbackToRun)
    : callback (std::move (callbackToRun))
{
}

MessageThreadPoller::~MessageThreadPoller()
{
    stopTimer();
    pending.store (false);
}

void MessageThreadPoller::timerCallback()
{
    if (! pending.exchange (false))
        return;

    callback();
}

} // namespace nolSig::rt
