#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

// The live sync of the keyboard-shortcut switch between the open editors of one plug-in module: each open
// editor holds a Subscription in the process-wide registry; a toggle in one editor pushes the new value into
// the other editors' processors and runs their callbacks.
namespace nolUiShortcuts
{
class Registry;

struct Subscription
{
    Subscription() = default;
    ~Subscription();

    // The processor's switch state; null while not registered.
    std::atomic<int>* state = nullptr;
    juce::String productName;
    int wrapperType = 0;
    // Run on the message thread after another editor changed the switch.
    std::function<void()> onChanged;

    // The registry it is in; null while not registered.
    std::atomic<Registry*> registry { nullptr };

    JUCE_DECLARE_NON_COPYABLE (Subscription)
};

// Subscriptions in the order they were added. Guarded, because a host may close an editor, and so end its
// subscription, on a thread other than the one that notifies.
class Registry
{
public:
    Registry() = default;
    ~Registry();

    // Fills in and registers the subscription; one already registered here is left in its place.
    void add (Subscription&, std::atomic<int>* state, const juce::String& productName, int wrapperType,
              std::function<void()> onChanged);
    // Unregisters it, clears its state and drops its callback.
    void remove (Subscription&);
    bool contains (const Subscription&) const;
    int size() const;

    // Runs visit for every subscription registered when the walk starts and still registered when its
    // turn comes, in the order they were added. The registry stays locked meanwhile, so a subscription
    // cannot end on another thread while its callback runs; the visitor may itself add or remove.
    void forEach (const std::function<void (Subscription&)>& visit);

private:
    mutable std::recursive_mutex lock;
    std::vector<Subscription*> subscriptions;

    JUCE_DECLARE_NON_COPYABLE (Registry)
};

// The module's registry; made on first use, emptied and freed when the module unloads.
Registry& getShortcutsRegistry();

// Registers the subscription in the module's registry (or the given one), except for the standalone
// wrapper, whose single window has nobody to sync with.
void subscribeShortcuts (Subscription&, std::atomic<int>* state, const juce::String& productName, int wrapperType,
                         std::function<void()> onChanged);
void subscribeShortcuts (Registry&, Subscription&, std::atomic<int>* state, const juce::String& productName,
                         int wrapperType, std::function<void()> onChanged);

// Removes it from its registry if registered, clears its state and drops its callback. Any thread.
void unsubscribeShortcuts (Subscription&);

// Stores the new switch (3 on, 2 off) into every other subscription of the same product (exact, case-
// sensitive) and wrapper type, then runs its callback.
void notifyShortcutsChanged (Registry&, std::atomic<int>* sourceState, const juce::String& productName,
                             int wrapperType, bool enabled);
} // namespace nolUiShortcuts
