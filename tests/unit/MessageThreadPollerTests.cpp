/*
 * Tests MessageThreadPoller: timerCallback runs the callback only while pending is set, once per
 * tick however many requests arrive. Pending is cleared before the call, so a request made inside
 * the callback waits for the next tick. A destroyed poller never calls back, and its timer serves
 * requests set from another thread.
 */
#include "processor/rt/MessageThreadPoller.h"

#include <gtest/gtest.h>

using nolSig::rt::MessageThreadPoller;

TEST (MessageThreadPoller, RunsOncePerTickOnlyWhenRequested)
{
    int calls = 0;
    MessageThreadPoller poller ([&] { ++calls; });

    poller.timerCallback();
    EXPECT_EQ (calls, 0) << "no request, no call";

    poller.pending.store (true);
    poller.pending.store (true);
    poller.timerCallback();
    EXPECT_EQ (calls, 1) << "two requests between ticks give one call";

    poller.timerCallback();
    EXPECT_EQ (calls, 1);
}

TEST (MessageThreadPoller, RequestFromInsideCallbackWaitsForNextTick)
{
    int calls = 0;
    MessageThreadPoller* self = nullptr;
    MessageThreadPoller poller ([&] {
        if (++calls == 1)
            self->pending.store (true);
    });
    // self is set after construction. The lambda reads it through a reference only once the first
    // tick runs.
    self = &poller;

    poller.pending.store (true);
    poller.timerCallback();
    EXPECT_EQ (calls, 1);
    EXPECT_TRUE (poller.pending.load());

    poller.timerCallback();
    EXPECT_EQ (calls, 2);
}

TEST (MessageThreadPoller, DestroyedWithRequestPendingNeverCalls)
{
    int calls = 0;

    {
        MessageThreadPoller poller ([&] { ++calls; });
        poller.startTimer (1);
        poller.pending.store (true);
    }

    // The dispatch loop runs for 30 ms after the poller is gone, giving its 1 ms timer time to
    // fire if it were still registered.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    EXPECT_EQ (calls, 0);
}

TEST (MessageThreadPoller, TimerServesRequestsFromOtherThreads)
{
    std::atomic<int> calls { 0 };
    MessageThreadPoller poller ([&] { ++calls; });
    poller.startTimer (5);

    std::thread requester ([&] { poller.pending.store (true); });
    requester.join();

    for (int i = 0; i < 100 && calls.load() == 0; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    EXPECT_EQ (calls.load(), 1);
}
