// Editors closing on host threads while another editor's toggle notifies the rest. Built a second time under
// ThreadSanitizer (scripts/test.sh).

#include "ui/editor/shortcuts/ShortcutRegistry.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace
{
constexpr int vst3 = (int) juce::AudioProcessor::wrapperType_VST3;

// What an open editor owns: its processor's switch and the view its callback repaints.
struct OpenEditor
{
    std::atomic<int> state { 1 };
    int buttonRefreshes = 0;
    nolUiShortcuts::Subscription subscription;
};
} // namespace

TEST (ShortcutRegistryStress, EditorsClosingOnOtherThreadsNeverMeetARunningNotification)
{
    nolUiShortcuts::Registry registry;
    std::atomic<bool> running { true };
    std::atomic<int> opened { 0 };

    OpenEditor toggler;
    nolUiShortcuts::subscribeShortcuts (registry, toggler.subscription, &toggler.state, "VORNA", vst3, [] {});

    std::thread notifier ([&] {
        bool enabled = false;

        while (running.load())
        {
            nolUiShortcuts::notifyShortcutsChanged (registry, &toggler.state, "VORNA", vst3, enabled);
            enabled = ! enabled;
        }
    });

    std::vector<std::thread> hosts;

    for (int t = 0; t < 3; ++t)
    {
        hosts.emplace_back ([&] {
            for (int i = 0; i < 400; ++i)
            {
                auto editor = std::make_unique<OpenEditor>();
                auto* e = editor.get();
                nolUiShortcuts::subscribeShortcuts (registry, e->subscription, &e->state, "VORNA", vst3,
                                                    [e] { ++e->buttonRefreshes; });
                ++opened;
                std::this_thread::yield();

                if (i % 2 == 0)
                    nolUiShortcuts::unsubscribeShortcuts (e->subscription);

                editor.reset(); // the rest end in the subscription's destructor
            }
        });
    }

    for (auto& h : hosts)
        h.join();

    running.store (false);
    notifier.join();

    EXPECT_EQ (opened.load(), 1200);
    EXPECT_EQ (registry.size(), 1) << "only the toggler's own subscription is left";
}
