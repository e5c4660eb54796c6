// The editor's dialog stack and presenters: newest on top, fade-out before removal, the dim handed on,
// one result per dialog on the message thread.

#include "PresetEditorTestSupport.h"

#include <thread>

using vornaTest::PresetEditorFixture;

namespace
{
using DialogStack = PresetEditorFixture;

// Records every result a dialog hands to its callback, and beside it whether that call ran on the
// message thread. The two vectors grow together by one entry per call, so one check covers both
// how many answers came and where they ran.
struct Answers
{
    std::vector<int> results;
    std::vector<bool> onMessageThread;

    // The returned function captures this, so the Answers object must outlive the dialog until it
    // has answered or been removed.
    std::function<void (int)> callback()
    {
        return [this] (int r) {
            results.push_back (r);
            onMessageThread.push_back (juce::MessageManager::existsAndIsCurrentThread());
        };
    }
};

// The last child is the frontmost in the component order, so this gives what is drawn on top; a
// component with no children gives nullptr.
juce::Component* topChild (juce::Component& c)
{
    return c.getNumChildComponents() > 0 ? c.getChildComponent (c.getNumChildComponents() - 1) : nullptr;
}
} // namespace

// Two confirm dialogs are stacked: index 0 is the older, index 1 the newer, which must be both the
// stack's top host and the editor's frontmost child.
TEST_F (DialogStack, NewestDialogIsOnTopAndTheOneBelowComesBackWhenItGoes)
{
    Answers first, second;
    EditorAccess::dialogs (*editor).showConfirmDialog ("First", "one", "OK", "CANCEL", first.callback());
    EditorAccess::dialogs (*editor).showConfirmDialog ("Second", "two", "OK", "CANCEL", second.callback());

    ASSERT_EQ (EditorAccess::dialogCount (*editor), 2);
    EXPECT_EQ (EditorAccess::topDialogHost (*editor).getComponent(), dialog (1));
    EXPECT_EQ (topChild (*editor), dialog (1));
    // Each host covers the whole editor, so nothing beneath it can be reached while it is open.
    EXPECT_EQ (dialog (1)->getBounds(), editor->getLocalBounds());
    EXPECT_TRUE (EditorAccess::dialogStack (*editor).isDialogOpen());
    EXPECT_FALSE (EditorAccess::dimOverlay (*editor).isVisible());

    // Answering true gives the result 1, and answering false gives 0, as the expected vectors
    // below show.
    answerTopDialog (true);
    // Answered and fading out, but still on top until the fade has finished.
    EXPECT_EQ (second.results, std::vector<int> { 1 });
    EXPECT_TRUE (dialog (1)->fadingOut);
    EXPECT_EQ (EditorAccess::dialogCount (*editor), 2);

    // waitForDialogs pumps messages until the count falls, which happens only once the fade-out
    // has finished.
    ASSERT_TRUE (waitForDialogs (1));
    EXPECT_EQ (topTitle(), "First");
    EXPECT_EQ (topChild (*editor), topDialog());
    EXPECT_EQ (topDialog()->getBounds(), editor->getLocalBounds());
    EXPECT_TRUE (first.results.empty());

    answerTopDialog (false);
    ASSERT_TRUE (waitForDialogs (0));
    EXPECT_EQ (first.results, std::vector<int> { 0 });
    EXPECT_EQ (EditorAccess::topDialogHost (*editor).getComponent(), nullptr);
    EXPECT_FALSE (EditorAccess::dialogStack (*editor).isDialogOpen());
}

TEST_F (DialogStack, DismissingTheLowerDialogLeavesTheUpperOnTop)
{
    EditorAccess::dialogs (*editor).showConfirmDialog ("Lower", {}, "OK", {}, nullptr);
    EditorAccess::dialogs (*editor).showConfirmDialog ("Upper", {}, "OK", {}, nullptr);
    auto* lower = dialog (0);

    // The lower host is dismissed while it is covered; the upper one must stay as the only dialog.
    DialogHostStack::dismissDialogHost (&EditorAccess::dialogStack (*editor), lower);
    ASSERT_TRUE (waitForDialogs (1));
    EXPECT_EQ (topTitle(), "Upper");

    // A host that is no longer in the stack, or a second dismissal, changes nothing.
    juce::Component stranger;
    // A component that was never added to the stack is ignored, and the count stays at 1.
    EditorAccess::dialogStack (*editor).removeDialogHost (&stranger);
    EXPECT_EQ (EditorAccess::dialogCount (*editor), 1);
}

TEST_F (DialogStack, OnlyTheFirstAnswerOfADialogCounts)
{
    Answers answers;
    EditorAccess::dialogs (*editor).showConfirmDialog ("Twice", {}, "OK", "CANCEL", answers.callback());
    auto* host = dialog (0);
    auto* content = dynamic_cast<NolDialog::ConfirmContent*> (host->getContent());
    ASSERT_NE (content, nullptr);

    // Escape posts a result through the host; a click arrives first and wins.
    ASSERT_TRUE (host->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    content->okButton.onClick();
    content->okButton.onClick();
    // This runs the Escape result that was posted, so the test proves it is dropped and not merely
    // late.
    vornaTest::runPostedCalls();

    EXPECT_EQ (answers.results, std::vector<int> { 1 });
    ASSERT_TRUE (waitForDialogs (0));
    // Even after the fade-out and removal, no late second answer arrives.
    EXPECT_EQ (answers.results.size(), 1u);
}

TEST_F (DialogStack, AKeyClosingTheDialogAnswersOnceOnTheMessageThread)
{
    struct Case
    {
        int keyCode;
        int result;
    };

    // Escape maps to 0 (cancel) and Return to 1 (confirm); keyPressed is called straight on the
    // host, with no peer in between.
    for (const auto& c : { Case { juce::KeyPress::escapeKey, 0 }, Case { juce::KeyPress::returnKey, 1 } })
    {
        Answers answers;
        EditorAccess::dialogs (*editor).showConfirmDialog ("Keys", {}, "OK", "CANCEL", answers.callback());
        topDialog()->keyPressed (juce::KeyPress (c.keyCode));
        EXPECT_TRUE (answers.results.empty()) << "delivered through the message loop, not inside the key press";

        // The answer arrives only while waitForDialogs pumps the message loop, never within
        // keyPressed itself.
        ASSERT_TRUE (waitForDialogs (0));
        EXPECT_EQ (answers.results, std::vector<int> { c.result }) << c.keyCode;
        EXPECT_EQ (answers.onMessageThread, std::vector<bool> { true });
    }
}

TEST_F (DialogStack, AnAnswerFromAnotherThreadIsDeliveredOnTheMessageThread)
{
    Answers answers;
    EditorAccess::dialogs (*editor).showConfirmDialog ("Thread", {}, "OK", "CANCEL", answers.callback());
    auto* content = dynamic_cast<NolDialog::ConfirmContent*> (topDialog()->getContent());
    // The button's handler is copied so that it can be called from a plain thread that has no
    // message loop.
    auto click = content->cancelButton.onClick;

    std::thread other ([click] { click(); });
    // Joining first ensures the click has finished; the result must still wait for the message
    // loop.
    other.join();
    EXPECT_TRUE (answers.results.empty());

    ASSERT_TRUE (waitForDialogs (0));
    EXPECT_EQ (answers.results, std::vector<int> { 0 });
    EXPECT_EQ (answers.onMessageThread, std::vector<bool> { true });
}

TEST_F (DialogStack, NothingIsShownOffTheMessageThread)
{
    Answers answers;
    // A show request from a non-message thread is dropped: even after posted calls run, no host
    // exists and no answer is given.
    std::thread other ([&] { EditorAccess::dialogs (*editor).showConfirmDialog ("Elsewhere", {}, "OK", {}, answers.callback()); });
    other.join();
    vornaTest::runPostedCalls(); // a show posted to the message thread would have run

    EXPECT_EQ (EditorAccess::dialogCount (*editor), 0);
    EXPECT_TRUE (EditorAccess::dialogHosts (*editor).empty());
    EXPECT_TRUE (answers.results.empty());
}

TEST_F (DialogStack, AFollowUpDialogTakesOverTheDimOfTheOneItAnswers)
{
    // The name dialog's callback opens a confirm dialog, so the follow-up appears while the first
    // is still on screen.
    EditorAccess::dialogs (*editor).showPresetNameDialog ("Name", {}, "x", [this] (int, const juce::String&) {
        EditorAccess::dialogs (*editor).showConfirmDialog ("Follow-up", {}, "OK", {}, nullptr);
    });
    auto* first = topDialog();
    // Waiting for full dim first makes dimFrom 1.0 meaningful: the follow-up starts at the level
    // the first reached.
    ASSERT_TRUE (pumpUntil ([first] { return first->dimLevel >= 1.0f; }));

    answerTopDialog (true);
    ASSERT_EQ (EditorAccess::dialogCount (*editor), 2);
    auto* followUp = dialog (1);
    EXPECT_EQ (topTitle(), "Follow-up");
    // Only one host dims at a time. The follow-up takes over, and the first stops dimming and just
    // fades out.
    EXPECT_TRUE (followUp->dimming);
    EXPECT_FALSE (first->dimming);
    EXPECT_FLOAT_EQ (followUp->dimFrom, 1.0f) << "no visible change of the dim";
    EXPECT_TRUE (first->fadingOut);

    ASSERT_TRUE (waitForDialogs (1));
    EXPECT_EQ (topTitle(), "Follow-up");
}

TEST_F (DialogStack, TheBypassLookReturnsWithTheLastDialog)
{
    // With bypass on and then off, the editor's overlay stays hidden while any dialog is up. Once
    // the last dialog is gone, the dim, the bypass button and the LED view match the bypass state
    // again.
    for (const bool bypassed : { true, false })
    {
        parameter ("bypassOn").setValueNotifyingHost (bypassed ? 1.0f : 0.0f);
        EditorAccess::dialogs (*editor).showConfirmDialog ("Dim", {}, "OK", {}, nullptr);
        EXPECT_FALSE (EditorAccess::dimOverlay (*editor).isVisible());

        answerTopDialog (true);
        ASSERT_TRUE (waitForDialogs (0));
        EXPECT_EQ (EditorAccess::dimShown (*editor), bypassed);
        EXPECT_EQ (EditorAccess::bypassButton (*editor).getToggleState(), bypassed);
        EXPECT_EQ (EditorAccess::ledView (*editor).isVisible(), ! bypassed);
    }
}

// A preset load, a layer restack and a slot flash each reorder children; after each, the dialog
// host must still be the frontmost child.
TEST_F (DialogStack, FlashesAndRestacksNeverCoverTheDialog)
{
    EditorAccess::dialogs (*editor).showConfirmDialog ("Stay on top", {}, "OK", {}, nullptr);
    auto* host = topDialog();

    EditorAccess::navigator (*editor).loadPresetByTag ("Factory/Heat");
    EXPECT_EQ (topChild (*editor), host);
    EditorAccess::panels (*editor).restackLayers();
    EXPECT_EQ (topChild (*editor), host);
    EditorAccess::panels (*editor).flashSlotButton (0);
    EXPECT_EQ (topChild (*editor), host);
}

TEST_F (DialogStack, TheNameDialogOffersItsTextSelectedAndAnswersWithWhatWasTyped)
{
    show();
    int result = -1;
    juce::String typed;
    EditorAccess::dialogs (*editor).showPresetNameDialog ("Save Preset", "Enter a name", "My Preset", [&] (int r, const juce::String& t) {
        result = r;
        typed = t;
    });

    auto* content = dynamic_cast<NolDialog::PresetNameContent*> (topDialog()->getContent());
    ASSERT_NE (content, nullptr);
    EXPECT_TRUE (content->textEditor.hasKeyboardFocus (false));
    // The offered name "My Preset" has 9 characters, so the range 0 to 9 means the whole name is
    // selected and the first keystroke replaces it.
    EXPECT_EQ (content->textEditor.getHighlightedRegion(), juce::Range<int> (0, 9));

    // Typing replaces the offered name; Return in the field saves.
    content->textEditor.insertTextAtCaret ("Lead");
    // The result is checked with no pumping in between, so Return in the field answers at once; 1
    // is the confirm result.
    content->textEditor.returnPressed();
    EXPECT_EQ (result, 1);
    EXPECT_EQ (typed, "Lead");

    // Without a callback the dialog still goes on an answer.
    EditorAccess::dialogs (*editor).showPresetNameDialog ("Save Preset", {}, "x", nullptr);
    answerTopDialog (false);
    EXPECT_TRUE (waitForDialogs (0));
}

TEST_F (DialogStack, NoShortcutActsWhileADialogIsOpen)
{
    // 'g' is a shortcut that opens the saturation panel once no dialog is open.
    const juce::KeyPress g ('g', {}, 'g');
    EditorAccess::dialogs (*editor).showConfirmDialog ("Keys", {}, "OK", "CANCEL", nullptr);

    EXPECT_FALSE (EditorAccess::keyListener (*editor)->keyPressed (g, editor.get()));
    EXPECT_FALSE (EditorAccess::saturationPanelVisible (*editor));

    answerTopDialog (false);
    // While the answered dialog fades out it still counts as open, so the shortcut stays blocked
    // until it has been removed.
    EXPECT_FALSE (EditorAccess::keyListener (*editor)->keyPressed (g, editor.get())) << "also while it fades out";
    ASSERT_TRUE (waitForDialogs (0));

    EXPECT_TRUE (EditorAccess::keyListener (*editor)->keyPressed (g, editor.get()));
    EXPECT_TRUE (EditorAccess::saturationPanelVisible (*editor));
}
