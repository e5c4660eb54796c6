// Closing the editor while dialogs, the preset menu and posted calls are pending, on the message thread and
// on a host thread of its own: nothing pending may reach the closed editor.

#include "PresetEditorTestSupport.h"

#include "RescaleTestSupport.h"
#include "ui/editor/rescale/RescaleEditor.h"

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
        lateClickDone = std::make_shared<bool> (false);
        juce::Timer::callAfterDelay (150, [lateClick, done = lateClickDone] {
            lateClick();
            *done = true;
        });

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
        // The late click has come, and the results posted before and after the close have run.
        EXPECT_TRUE (pumpUntil ([done = lateClickDone] { return *done; }));
        vornaTest::runPostedCalls();
        EXPECT_EQ (lateAnswers.load(), 0);
        EXPECT_TRUE (pumpUntil ([this] { return box == nullptr; })) << "the closed menu's box is deleted";
    }

    juce::Component::SafePointer<juce::Component> watched;
    std::atomic<int> answers { 0 }, lateAnswers { 0 };
    std::shared_ptr<bool> lateClickDone = std::make_shared<bool> (false);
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

//==============================================================================
// The editor as the host has it (the scaling host around the real editor), closed with one call-out, menu
// or dialog open. Whatever was open must be gone afterwards without ever calling the freed editor (a call
// would be a use-after-free: the sanitizer build runs these too).
namespace
{
enum class OpenItem
{
    presetMenu,
    stateMenu,
    dialog,
    sizeMenu
};

enum class Closer
{
    messageThread,
    hostThreadHoldingTheLock, // as the Linux VST3 wrapper does while its own message thread runs
    hostThreadWithoutTheLock
};

struct TeardownCase
{
    OpenItem open;
    Closer closer;
};

std::string caseName (const ::testing::TestParamInfo<TeardownCase>& info)
{
    static const char* const items[] = { "PresetMenu", "StateMenu", "Dialog", "SizeMenu" };
    static const char* const closers[] = { "OnTheMessageThread", "OnAHostThreadHoldingTheLock", "OnAHostThreadWithoutTheLock" };
    return std::string (items[(int) info.param.open]) + closers[(int) info.param.closer];
}

class EditorTeardownWithSomethingOpen : public PresetEditorFixture, public ::testing::WithParamInterface<TeardownCase>
{
protected:
    void TearDown() override
    {
        outer.reset();
        window.removeFromDesktop();
        PresetEditorFixture::TearDown();
    }

    void showHostedEditor()
    {
        closeEditor();
        vornaTest::removeInterfaceSizeFile();
        outer.reset (dynamic_cast<nolRescale::Editor*> (processor->createEditor()));
        ASSERT_NE (outer, nullptr);
        content = dynamic_cast<VornaAudioProcessorEditor*> (outer->getSurface().getContent());
        ASSERT_NE (content, nullptr);
        watchedContent = content;

        // The wrapper's window, sized to the editor.
        window.setBounds (40, 40, outer->getWidth(), outer->getHeight());
        window.addAndMakeVisible (*outer);
        window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        window.setVisible (true);
        ASSERT_TRUE (vornaTest::bringToFrontWithFocus (window));
        ASSERT_TRUE (pumpUntil ([this] { return outer->isShowing() && outer->getSurface().getRequestedPercent() == 0; }));
        content->grabKeyboardFocus();
        ASSERT_TRUE (pumpUntil ([this] { return content->hasKeyboardFocus (true); }));
    }

    juce::Component* open (OpenItem item)
    {
        switch (item)
        {
            case OpenItem::presetMenu:
                EditorAccess::presetMenu (*content).showPresetMenu();
                return EditorAccess::presetCallout (*content).getComponent();

            case OpenItem::stateMenu:
                EditorAccess::stateMenu (*content).showStateMenu (0, &EditorAccess::slotAButton (*content));
                return EditorAccess::stateMenuCallout (*content).getComponent();

            case OpenItem::dialog:
                EditorAccess::dialogs (*content).showConfirmDialog ("Delete Preset", "Sure?", "Delete", "Cancel", [this] (int) {
                    if (watchedContent == nullptr)
                        ++lateAnswers;
                });
                return EditorAccess::topDialogHost (*content).getComponent();

            case OpenItem::sizeMenu:
                outer->getSurface().showSizeMenu();
                return outer->getSurface().getMenuBox();
        }

        return nullptr;
    }

    void close (Closer closer)
    {
        if (closer == Closer::messageThread)
        {
            window.removeChildComponent (outer.get());
            outer.reset();
            return;
        }

        const bool holdLock = closer == Closer::hostThreadHoldingTheLock;

        if (! holdLock)
            window.removeChildComponent (outer.get());

        std::atomic<bool> done { false };
        std::thread host ([&] {
            std::unique_ptr<juce::MessageManagerLock> lock;

            if (holdLock)
            {
                lock = std::make_unique<juce::MessageManagerLock>();
                window.removeChildComponent (outer.get());
            }

            outer.reset();
            done = true;
        });

        while (! done)
            runMessageLoop (5);

        host.join();
    }

    juce::Component window;
    std::unique_ptr<nolRescale::Editor> outer;
    VornaAudioProcessorEditor* content = nullptr;
    juce::Component::SafePointer<juce::Component> watchedContent;
    std::atomic<int> lateAnswers { 0 };
};

TEST_P (EditorTeardownWithSomethingOpen, LeavesNothingThatCallsTheClosedEditor)
{
    showHostedEditor();
    auto look = EditorAccess::calloutLookAndFeel (*content);
    juce::Component::SafePointer<juce::Component> item (open (GetParam().open));
    ASSERT_NE (item.getComponent(), nullptr);
    vornaTest::runTimersDueWithin (60); // fading in, its first timers run

    // A dialog's answer on its way when the editor goes.
    if (GetParam().open == OpenItem::dialog)
        item->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));

    close (GetParam().closer);

    // A call-out that outlives the editor for a moment lets go of the editor's look at once.
    if (auto* box = dynamic_cast<juce::CallOutBox*> (item.getComponent()))
        EXPECT_NE (&box->getLookAndFeel(), static_cast<juce::LookAndFeel*> (look.get()));

    EXPECT_TRUE (pumpUntil ([&] { return item == nullptr; })) << "what was open is deleted";
    vornaTest::runPostedCalls(); // the answer posted before the close has run
    EXPECT_EQ (lateAnswers.load(), 0) << "no dialog result reaches the closed editor";
}

INSTANTIATE_TEST_SUITE_P (
    EveryOpenItemAndThread, EditorTeardownWithSomethingOpen,
    ::testing::Values (TeardownCase { OpenItem::presetMenu, Closer::messageThread },
                       TeardownCase { OpenItem::presetMenu, Closer::hostThreadHoldingTheLock },
                       TeardownCase { OpenItem::presetMenu, Closer::hostThreadWithoutTheLock },
                       TeardownCase { OpenItem::stateMenu, Closer::messageThread },
                       TeardownCase { OpenItem::stateMenu, Closer::hostThreadHoldingTheLock },
                       TeardownCase { OpenItem::stateMenu, Closer::hostThreadWithoutTheLock },
                       TeardownCase { OpenItem::dialog, Closer::messageThread },
                       TeardownCase { OpenItem::dialog, Closer::hostThreadHoldingTheLock },
                       TeardownCase { OpenItem::dialog, Closer::hostThreadWithoutTheLock },
                       TeardownCase { OpenItem::sizeMenu, Closer::messageThread },
                       TeardownCase { OpenItem::sizeMenu, Closer::hostThreadHoldingTheLock },
                       TeardownCase { OpenItem::sizeMenu, Closer::hostThreadWithoutTheLock }),
    caseName);
} // namespace
