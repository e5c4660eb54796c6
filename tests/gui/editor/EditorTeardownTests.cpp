// Closing the editor while dialogs, the preset menu and posted calls are pending, on the message thread and
// on a host thread of its own: nothing pending may reach the closed editor.

#include "PresetEditorTestSupport.h"

#include <atomic>
#include <thread>

using vornaTest::PresetEditorFixture;
using vornaTest::runMessageLoop;

namespace
{
class EditorTeardown : public PresetEditorFixture
{
protected:
    // Leaves a bit of everything pending: a dialog fading out, an open dialog with a key's result posted, a
    // result posted from another thread, a click that comes after the close, the preset menu with its
    // delayed re-anchors, a posted button update.
    void leaveEverythingPending()
    {
        show();
        watched = editor.get();
        answers = 0;
        EditorAccess::dialogs (*editor).showConfirmDialog ("Fading", {}, "OK", "CANCEL", countAnswer());
        answerTopDialog (true);
        ASSERT_EQ (answers.load(), 1);

        EditorAccess::dialogs (*editor).showConfirmDialog ("Open", {}, "OK", "CANCEL", countAnswer());
        EditorAccess::dialogs (*editor).showConfirmDialog ("Answered elsewhere", {}, "OK", "CANCEL", countAnswer());
        auto click = dynamic_cast<NolDialog::ConfirmContent*> (topDialog()->getContent())->okButton.onClick;
        std::thread other ([click] { click(); });
        other.join();
        dialog (1)->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));

        EditorAccess::dialogs (*editor).showConfirmDialog ("Answered late", {}, "OK", "CANCEL", countAnswer());
        auto lateClick = dynamic_cast<NolDialog::ConfirmContent*> (topDialog()->getContent())->okButton.onClick;
        juce::Timer::callAfterDelay (150, [lateClick] { lateClick(); });

        EditorAccess::presetMenu (*editor).showPresetMenu();
        box = EditorAccess::presetCallout (*editor).getComponent();
        ASSERT_NE (box.getComponent(), nullptr);
        editor->buttonClicked (&EditorAccess::channelModeButton (*editor));

        ASSERT_EQ (EditorAccess::dialogCount (*editor), 4);
    }

    std::function<void (int)> countAnswer()
    {
        return [this] (int) {
            ++answers;

            if (watched == nullptr)
                ++lateAnswers;
        };
    }

    void expectNothingReachedTheClosedEditor()
    {
        runMessageLoop (400);
        EXPECT_EQ (lateAnswers.load(), 0);
        EXPECT_TRUE (pumpUntil ([this] { return box == nullptr; })) << "the closed menu's box is deleted";
    }

    juce::Component::SafePointer<juce::Component> watched;
    std::atomic<int> answers { 0 }, lateAnswers { 0 };
    juce::Component::SafePointer<juce::Component> box;
};

TEST_F (EditorTeardown, OnTheMessageThread)
{
    leaveEverythingPending();
    closeEditor();
    expectNothingReachedTheClosedEditor();
    EXPECT_EQ (answers.load(), 1) << "only the answer given before the close";
}

TEST_F (EditorTeardown, OnAHostThread)
{
    // The message thread runs at once, or is busy for a while when the host thread starts closing; the
    // host thread then waits for the lock.
    for (const int busyMs : { 0, 50 })
    {
        if (editor == nullptr)
            editor = std::make_unique<VornaAudioProcessorEditor> (*processor);

        leaveEverythingPending();
        editor->removeFromDesktop();

        std::atomic<bool> done { false };
        std::thread host ([&] {
            editor.reset();
            done = true;
        });

        if (busyMs > 0)
        {
            juce::Thread::sleep (busyMs);
            EXPECT_FALSE (done.load());
        }

        while (! done)
            runMessageLoop (5);

        host.join();
        expectNothingReachedTheClosedEditor();
    }
}

TEST_F (EditorTeardown, AClosedEditorLetsGoOfTheSharedCalloutLook)
{
    EditorAccess::presetMenu (*editor).showPresetMenu();
    juce::Component::SafePointer<juce::Component> openBox (EditorAccess::presetCallout (*editor).getComponent());
    std::weak_ptr<TransparentCalloutLookAndFeel> look = EditorAccess::calloutLookAndFeel (*editor);
    closeEditor();

    ASSERT_NE (openBox.getComponent(), nullptr) << "dismissed through a posted message";
    EXPECT_NE (&openBox->getLookAndFeel(), look.lock().get());
    EXPECT_TRUE (pumpUntil ([&] { return openBox == nullptr; }));
}
} // namespace
