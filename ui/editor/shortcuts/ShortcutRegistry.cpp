/*
 * Keeps the list of editor subscriptions and passes a shortcuts toggle on to the others.
 * subscribeShortcuts fills in a subscription and adds it, first taking it out of any other
 * registry. unsubscribeShortcuts, or the Subscription's destructor, removes it.
 * notifyShortcutsChanged walks the registry under its recursive lock, stores the new state and
 * runs each matching callback, which may itself subscribe or unsubscribe on the same thread.
 */
#include "ShortcutRegistry.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>

namespace nolUiShortcuts
{
Subscription::~Subscription()
{
    // A subscription destroyed while registered takes itself out first, so the registry drops its
    // pointer before the object goes.
    unsubscribeShortcuts (*this);
}

//==============================================================================
Registry::~Registry()
{
    const std::scoped_lock guard (lock);

    // Detaches every subscription, so a later unsubscribeShortcuts from one of them finds its
    // registry null and only clears its own fields.
    for (auto* s : subscriptions)
    {
        s->registry = nullptr;
        s->state = nullptr;
        s->onChanged = nullptr;
    }

    subscriptions.clear();
}

void Registry::add (Subscription& s, std::atomic<int>* state, const juce::String& productName, int wrapperType,
                    std::function<void()> onChanged)
{
    const std::scoped_lock guard (lock);
    s.productName = productName;
    s.wrapperType = wrapperType;
    s.onChanged = std::move (onChanged);
    s.state = state;
    s.registry = this;

    // A second add of the same subscription refreshes its fields but keeps its first place in the
    // order.
    if (std::find (subscriptions.begin(), subscriptions.end(), &s) == subscriptions.end())
        subscriptions.push_back (&s);
}

void Registry::remove (Subscription& s)
{
    const std::scoped_lock guard (lock);
    subscriptions.erase (std::remove (subscriptions.begin(), subscriptions.end(), &s), subscriptions.end());

    Registry* self = this;
    // Clears the back-pointer only while it still names this registry, leaving in place one
    // already set by a move into another registry.
    s.registry.compare_exchange_strong (self, nullptr);
    s.state = nullptr;
    s.onChanged = nullptr;
}

bool Registry::contains (const Subscription& s) const
{
    const std::scoped_lock guard (lock);
    return std::find (subscriptions.begin(), subscriptions.end(), &s) != subscriptions.end();
}

int Registry::size() const
{
    const std::scoped_lock guard (lock);
    return (int) subscriptions.size();
}

void Registry::forEach (const std::function<void (Subscription&)>& visit)
{
    const std::scoped_lock guard (lock);

    // A copy, so that subscriptions added during the walk are not visited.
    const auto snapshot = subscriptions;

    // Each entry is looked up again, as an earlier visit may have removed it; the lock is
    // recursive, so removal from inside visit does not deadlock.
    for (auto* s : snapshot)
        if (std::find (subscriptions.begin(), subscriptions.end(), s) != subscriptions.end())
            visit (*s);
}

Registry& getShortcutsRegistry()
{
    static Registry registry;
    return registry;
}

//==============================================================================
void subscribeShortcuts (Subscription& s, std::atomic<int>* state, const juce::String& productName, int wrapperType,
                         std::function<void()> onChanged)
{
    subscribeShortcuts (getShortcutsRegistry(), s, state, productName, wrapperType, std::move (onChanged));
}

void subscribeShortcuts (Registry& registry, Subscription& s, std::atomic<int>* state, const juce::String& productName,
                         int wrapperType, std::function<void()> onChanged)
{
    // The standalone wrapper is never registered, and its callback is dropped so nothing holds on
    // to it.
    if (wrapperType == (int) juce::AudioProcessor::wrapperType_Standalone)
    {
        s.onChanged = nullptr;
        return;
    }

    // A subscription lives in one registry at a time.
    if (auto* current = s.registry.load(); current != nullptr && current != &registry)
        current->remove (s);

    registry.add (s, state, productName, wrapperType, std::move (onChanged));
}

void unsubscribeShortcuts (Subscription& s)
{
    if (auto* registry = s.registry.load())
    {
        registry->remove (s);
        return;
    }

    s.state = nullptr;
    s.onChanged = nullptr;
}

void notifyShortcutsChanged (Registry& registry, std::atomic<int>* sourceState, const juce::String& productName,
                             int wrapperType, bool enabled)
{
    registry.forEach ([&] (Subscription& s) {
        if (s.state == nullptr || s.state == sourceState || s.productName != productName || s.wrapperType != wrapperType)
            return;

        // Bit 1 marks the value as decided and bit 0 carries on or off, so enabled stores 3
        // (binary 11) and disabled stores 2 (binary 10).
        s.state->store (enabled ? 3 : 2);

        // A copy: the callback may end its own subscription, which drops the original.
        if (const auto callback = s.onChanged)
            callback();
    });
}
} // namespace nolUiShortcuts
