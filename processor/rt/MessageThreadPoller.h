#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>

namespace nolSig::rt
{
// Carries requests from any thread (the audio thread included) to the message thread without a
// lock or a posted message: requesters store true into `pending`, the next tick runs `callback`.
class MessageThreadPoller final : public juce::Timer
{
public:
    explicit MessageThreadPoller (std::function<void()> callbackToRun);
    ~MessageThreadPoller() override;

    void timerCallback() override;

    std::atomic<bool> pending { false };

private:
    std::function<void()> callback;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MessageThreadPoller)
};
} // namespace nolSig::rt
