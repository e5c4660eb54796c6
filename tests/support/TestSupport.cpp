#include "TestSupport.h"

#include <cstdlib>
#include <memory>

namespace vornaTest
{
juce::File getTestHome()
{
    return juce::File (juce::String (std::getenv ("HOME")));
}

juce::AudioProcessor::BusesLayout makeLayout (const juce::AudioChannelSet& in, const juce::AudioChannelSet& out)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (in);
    layout.outputBuses.add (out);
    return layout;
}

void runMessageLoop (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

bool runMessageLoopUntil (const std::function<bool()>& condition, int timeoutMilliseconds)
{
    const auto start = juce::Time::getMillisecondCounter();

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() - start >= (juce::uint32) timeoutMilliseconds)
            return false;

        runMessageLoop (5);
    }

    return true;
}

bool runPostedCalls()
{
    // Posted calls run in the order they were posted: once a marker posted now has run, so has everything
    // before it. Each further round covers calls posted by the calls of the round before.
    for (int round = 0; round < 4; ++round)
    {
        auto ran = std::make_shared<bool> (false);
        juce::MessageManager::callAsync ([ran] { *ran = true; });

        if (! runMessageLoopUntil ([ran] { return *ran; }))
            return false;
    }

    return true;
}

bool runTimersDueWithin (int milliseconds)
{
    // The framework fires due timers in the order they are due, an earlier-started one first on a tie.
    auto fired = std::make_shared<bool> (false);
    juce::Timer::callAfterDelay (milliseconds, [fired] { *fired = true; });
    return runMessageLoopUntil ([fired] { return *fired; }) && runPostedCalls();
}

bool bringToFrontWithFocus (juce::Component& window)
{
    const auto hasFocus = [&window] {
        auto* peer = window.getPeer();
        return peer != nullptr && peer->isFocused();
    };

    const auto start = juce::Time::getMillisecondCounter();

    // A window the display has not mapped yet cannot take the focus: ask again until it does.
    while (! hasFocus() && juce::Time::getMillisecondCounter() - start < (juce::uint32) patientWaitMs)
    {
        window.toFront (true);
        runMessageLoopUntil (hasFocus, 200);
    }

    return hasFocus();
}
} // namespace vornaTest
