// The editor closed on a host thread while dialogs, the preset menu and posted results are pending, with
// audio and automation running on threads of their own. Built a second time under ThreadSanitizer
// (scripts/test.sh), which reports any access to the editor that the message-manager lock does not order.

#include "processor/params/ParameterIds.h"
#include "processor/VornaAudioProcessor.h"
#include "EditorTestAccess.h"
#include "TestSupport.h"
#include "ui/editor/rescale/RescaleEditor.h"
#include "ui/kit/ConfirmContent.h"
#include "ui/kit/EmbeddedDialogHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
void pump (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

std::function<void()> confirmClick (VornaAudioProcessorEditor& editor)
{
    auto* host = dynamic_cast<NolDialog::EmbeddedDialogHost*> (EditorAccess::topDialogHost (editor).getComponent());
    auto* content = host != nullptr ? dynamic_cast<NolDialog::ConfirmContent*> (host->getContent()) : nullptr;
    return content != nullptr ? content->okButton.onClick : std::function<void()>();
}
} // namespace

TEST (EditorTeardownStress, ClosingOnAHostThreadWithEverythingPending)
{
    VornaAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);

    std::atomic<bool> stop { false };
    std::atomic<int> lateAnswers { 0 };
    int lateClicks = 0; // on the message thread

    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;

        while (! stop)
        {
            buffer.clear();
            processor.processBlock (buffer, midi);
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    });

    std::thread automation ([&] {
        auto* drive = processor.getParameterState().getParameter (nolSig::ParamIds::vornaDrive);

        for (int i = 0; ! stop; ++i)
        {
            drive->setValueNotifyingHost ((float) (i % 100) / 100.0f);
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    });

    constexpr int rounds = 8;

    for (int round = 0; round < rounds; ++round)
    {
        auto editor = std::make_unique<VornaAudioProcessorEditor> (processor);
        juce::Component::SafePointer<juce::Component> watched (editor.get());
        auto answer = [&watched, &lateAnswers] (int) {
            if (watched == nullptr)
                ++lateAnswers;
        };

        EditorAccess::dialogs (*editor).showConfirmDialog ("Open", {}, "OK", "CANCEL", answer);
        auto nearClick = confirmClick (*editor);
        EditorAccess::dialogs (*editor).showConfirmDialog ("Late", {}, "OK", "CANCEL", answer);
        auto lateClick = confirmClick (*editor);
        EditorAccess::presetMenu (*editor).showPresetMenu();
        juce::Timer::callAfterDelay (30, [lateClick, &lateClicks] {
            lateClick();
            ++lateClicks;
        });

        std::thread clicker ([nearClick] { nearClick(); });
        pump (round % 3);

        std::atomic<bool> closed { false };
        std::thread host ([&] {
            editor.reset();
            closed = true;
        });

        while (! closed)
            pump (2);

        host.join();
        clicker.join();
        pump (60);
    }

    stop = true;
    audio.join();
    automation.join();

    // Every late click has come, and what the clicks posted has run.
    EXPECT_TRUE (vornaTest::runMessageLoopUntil ([&] { return lateClicks == rounds; }));
    vornaTest::runPostedCalls();
    EXPECT_EQ (lateAnswers.load(), 0);
}

// The editor as the host has it (the scaling host around it), with the state menu, the preset menu and a
// dialog open, deleted on a host thread that holds the message-manager lock (as the Linux VST3 wrapper
// does) or does not.
TEST (EditorTeardownStress, ClosingTheHostedEditorWithItsMenusOpen)
{
    VornaAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    std::atomic<int> lateAnswers { 0 };

    for (int round = 0; round < 8; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> outer (processor.createEditor());
        auto* rescale = dynamic_cast<nolRescale::Editor*> (outer.get());
        ASSERT_NE (rescale, nullptr);
        auto* editor = dynamic_cast<VornaAudioProcessorEditor*> (rescale->getSurface().getContent());
        ASSERT_NE (editor, nullptr);

        juce::Component::SafePointer<juce::Component> watched (editor);
        EditorAccess::dialogs (*editor).showConfirmDialog ("Open", {}, "OK", "CANCEL", [&watched, &lateAnswers] (int) {
            if (watched == nullptr)
                ++lateAnswers;
        });
        auto click = confirmClick (*editor);
        EditorAccess::presetMenu (*editor).showPresetMenu();
        EditorAccess::stateMenu (*editor).showStateMenu (round % 2, &EditorAccess::slotAButton (*editor));
        juce::Component::SafePointer<juce::Component> stateMenu (EditorAccess::stateMenuCallout (*editor).getComponent());
        EXPECT_NE (stateMenu.getComponent(), nullptr);
        pump (round % 3);

        std::thread clicker ([click] { click(); });
        std::atomic<bool> closed { false };
        std::thread host ([&, holdLock = round % 2 == 0] {
            std::unique_ptr<juce::MessageManagerLock> lock;

            if (holdLock)
                lock = std::make_unique<juce::MessageManagerLock>();

            outer.reset();
            closed = true;
        });

        while (! closed)
            pump (2);

        host.join();
        clicker.join();
        pump (60);
    }

    vornaTest::runPostedCalls(); // the answers posted by the clicks have run
    EXPECT_EQ (lateAnswers.load(), 0);
}
