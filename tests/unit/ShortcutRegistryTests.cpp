/*
 * Tests the shortcut Registry. subscribeShortcuts records a Subscription holding a pointer to an
 * editor's atomic state and a callback, keyed by product string and wrapper type.
 * notifyShortcutsChanged walks the registry and changes the state and calls the callback of every
 * other subscriber with the same exact-case product and the same wrapper, in subscription order.
 * Unsubscribing, or destroying the Subscription, removes its entry. getShortcutsRegistry returns
 * one module-wide Registry, used by the overload that takes no registry.
 */
#include "TestSupport.h"

#include "ui/editor/shortcuts/ShortcutRegistry.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <gtest/gtest.h>

#include <memory>

using nolUiShortcuts::Registry;
using nolUiShortcuts::Subscription;

namespace
{
// Wrapper types are passed to subscribe and notify as plain ints.
constexpr int vst3 = (int) juce::AudioProcessor::wrapperType_VST3;
constexpr int aax = (int) juce::AudioProcessor::wrapperType_AAX;

// Stands in for one editor: state starts at 1 and calls counts callback runs. The Subscription is
// destroyed with the Instance, which must take it out of the registry.
struct Instance
{
    std::atomic<int> state { 1 };
    Subscription subscription;
    int calls = 0;
};
} // namespace

TEST (ShortcutRegistry, AToggleReachesTheOtherEditorsOfTheSameProductAndFormatInOrder)
{
    Registry registry;
    std::vector<juce::String> order;
    struct Entry
    {
        const char* name;
        const char* product;
        int wrapper;
        // 2 means the entry was reached by the notify; 1 means it was left alone.
        int stateAfter; // from the initial 1 after switching off from "toggler"
    };

    const Entry entries[] = {
        { "toggler", "VORNA", vst3, 1 },
        { "first", "VORNA", vst3, 2 },
        { "other format", "VORNA", aax, 1 },
        { "other product", "OTHER", vst3, 1 },
        { "other case", "vorna", vst3, 1 },
        { "second", "VORNA", vst3, 2 },
    };

    // Held by unique_ptr so each Instance keeps its address while the vector grows. The callbacks
    // capture &instance, and the registry holds &state.
    std::vector<std::unique_ptr<Instance>> instances;

    for (const auto& e : entries)
    {
        auto& instance = *instances.emplace_back (std::make_unique<Instance>());
        nolUiShortcuts::subscribeShortcuts (registry, instance.subscription, &instance.state, e.product, e.wrapper,
                                            [&order, &instance, name = e.name] {
                                                ++instance.calls;
                                                order.push_back (name);
                                            });
    }

    EXPECT_EQ (registry.size(), 6);
    // The source is the toggler's own state, so it is skipped. Switching off sets matching peers
    // to 2, and switching back on sets them to 3.
    nolUiShortcuts::notifyShortcutsChanged (registry, &instances[0]->state, "VORNA", vst3, false);

    for (size_t i = 0; i < instances.size(); ++i)
    {
        EXPECT_EQ (instances[i]->state.load(), entries[i].stateAfter) << entries[i].name;
        EXPECT_EQ (instances[i]->calls, entries[i].stateAfter != 1 ? 1 : 0) << entries[i].name;
    }

    EXPECT_EQ (order, (std::vector<juce::String> { "first", "second" })) << "in the order they subscribed";

    nolUiShortcuts::notifyShortcutsChanged (registry, &instances[0]->state, "VORNA", vst3, true);
    EXPECT_EQ (instances[1]->state.load(), 3);
    EXPECT_EQ (instances[5]->state.load(), 3);
}

TEST (ShortcutRegistry, TheStandaloneWrapperNeverSubscribes)
{
    Registry registry;
    Instance standalone;
    nolUiShortcuts::subscribeShortcuts (registry, standalone.subscription, &standalone.state, "VORNA",
                                        (int) juce::AudioProcessor::wrapperType_Standalone, [&] { ++standalone.calls; });
    EXPECT_EQ (registry.size(), 0);
    // A standalone subscription leaves both fields null, as if never made.
    EXPECT_EQ (standalone.subscription.state, nullptr);
    EXPECT_EQ (standalone.subscription.onChanged, nullptr);
}

TEST (ShortcutRegistry, SubscriptionsEndOnUnsubscribeOrDestructionAndTwiceIsHarmless)
{
    Registry registry;
    Instance kept;
    nolUiShortcuts::subscribeShortcuts (registry, kept.subscription, &kept.state, "VORNA", vst3, [&] { ++kept.calls; });
    // Subscribing the same Subscription again replaces its entry instead of adding a second one.
    nolUiShortcuts::subscribeShortcuts (registry, kept.subscription, &kept.state, "VORNA", vst3, [&] { ++kept.calls; });
    EXPECT_EQ (registry.size(), 1) << "subscribing again keeps one entry";

    {
        Instance gone;
        nolUiShortcuts::subscribeShortcuts (registry, gone.subscription, &gone.state, "VORNA", vst3, [] {});
        EXPECT_EQ (registry.size(), 2);
    }

    EXPECT_EQ (registry.size(), 1) << "a destroyed subscription leaves";

    nolUiShortcuts::unsubscribeShortcuts (kept.subscription);
    // The second unsubscribe finds nothing left and changes nothing.
    nolUiShortcuts::unsubscribeShortcuts (kept.subscription);
    EXPECT_EQ (registry.size(), 0);
    EXPECT_EQ (kept.subscription.state, nullptr);
    EXPECT_EQ (kept.subscription.onChanged, nullptr);

    std::atomic<int> source { 1 };
    // kept is no longer in the registry, so neither its state nor its callback is touched.
    nolUiShortcuts::notifyShortcutsChanged (registry, &source, "VORNA", vst3, false);
    EXPECT_EQ (kept.state.load(), 1);
    EXPECT_EQ (kept.calls, 0);
}

TEST (ShortcutRegistry, CallbacksMayEndSubscriptionsOrAddNewOnesDuringAWalk)
{
    Registry registry;
    Instance a, b, c, late;
    std::vector<char> visited;

    // a's callback removes itself and b, which comes next, then adds late while the walk is still
    // running.
    nolUiShortcuts::subscribeShortcuts (registry, a.subscription, &a.state, "VORNA", vst3, [&] {
        visited.push_back ('a');
        nolUiShortcuts::unsubscribeShortcuts (a.subscription); // ends itself
        nolUiShortcuts::unsubscribeShortcuts (b.subscription); // and the next one
        nolUiShortcuts::subscribeShortcuts (registry, late.subscription, &late.state, "VORNA", vst3,
                                            [&] { visited.push_back ('l'); });
    });
    nolUiShortcuts::subscribeShortcuts (registry, b.subscription, &b.state, "VORNA", vst3, [&] { visited.push_back ('b'); });
    nolUiShortcuts::subscribeShortcuts (registry, c.subscription, &c.state, "VORNA", vst3, [&] { visited.push_back ('c'); });

    std::atomic<int> source { 1 };
    nolUiShortcuts::notifyShortcutsChanged (registry, &source, "VORNA", vst3, false);

    // b is skipped because it was removed before its turn, and late is not visited because it
    // joined mid-walk. The two left are c and late.
    EXPECT_EQ (visited, (std::vector<char> { 'a', 'c' }));
    EXPECT_EQ (b.state.load(), 1) << "removed before its turn";
    EXPECT_EQ (late.state.load(), 1) << "added during the walk";
    EXPECT_EQ (registry.size(), 2);
}

TEST (ShortcutRegistry, TheModuleRegistryIsOneObject)
{
    // Both calls return the same object, so subscriptions made through the overload without a
    // registry land in it.
    EXPECT_EQ (&nolUiShortcuts::getShortcutsRegistry(), &nolUiShortcuts::getShortcutsRegistry());

    Instance instance;
    nolUiShortcuts::subscribeShortcuts (instance.subscription, &instance.state, "VORNA", vst3, [] {});
    EXPECT_TRUE (nolUiShortcuts::getShortcutsRegistry().contains (instance.subscription));
}
