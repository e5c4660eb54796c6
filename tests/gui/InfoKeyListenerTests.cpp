// The editor's key listener on its own: when it acts and what it reports.

#include "GuiTestSupport.h"

#include "ui/editor/shortcuts/InfoKeyListener.h"

#include <memory>

using nolUiShortcuts::InfoKeyListener;

namespace
{
// A bare focusable component that stands in for the editor; it must want keyboard focus for
// grabKeyboardFocus to take it.
struct Editor : public juce::Component
{
    Editor()
    {
        setSize (200, 100);
        setWantsKeyboardFocus (true);
    }
};

struct Recorder
{
    bool enabled = true;
    bool dialog = false;
    int saturationToggles = 0;
    std::vector<int> commands;

    InfoKeyListener::Actions actions()
    {
        // The four lambdas follow the order of the members of InfoKeyListener::Actions: the
        // enabled query, the dialog query, the saturation toggle and the command sink. Tests flip
        // the fields between presses and read back the counts.
        return { [this] { return enabled; }, [this] { return dialog; }, [this] { ++saturationToggles; },
                 [this] (int id) { commands.push_back (id); } };
    }
};

bool press (InfoKeyListener& listener, juce::juce_wchar c, juce::ModifierKeys mods = {})
{
    // Builds a letter press with the upper-case key code and the typed character as its text, and
    // with no originating component.
    return listener.keyPressed (juce::KeyPress ((int) juce::CharacterFunctions::toUpperCase (c), mods, c), nullptr);
}
} // namespace

TEST (InfoKeyListener, SendsCommandsAndTheSaturationToggleAndConsumesOnlyWhatItActsOn)
{
    Editor editor;
    Recorder r;
    InfoKeyListener listener (editor, r.actions());

    EXPECT_TRUE (press (listener, 'b'));
    EXPECT_TRUE (press (listener, 'g'));
    EXPECT_FALSE (press (listener, 'x'));
    EXPECT_FALSE (listener.keyPressed (juce::KeyPress (juce::KeyPress::rightKey), nullptr));
    EXPECT_TRUE (listener.keyPressed (juce::KeyPress (juce::KeyPress::rightKey, juce::ModifierKeys::shiftModifier, 0), nullptr));
    // 'g' is the saturation toggle, so the two commands come from 'b' and Shift+Right, in that
    // order.
    EXPECT_EQ (r.commands, (std::vector<int> { 0xA5D3, 0xA5DB }));
    EXPECT_EQ (r.saturationToggles, 1);

    r.enabled = false;
    EXPECT_FALSE (press (listener, 'b'));
    EXPECT_TRUE (press (listener, 'g')) << "G works with shortcuts off";
    EXPECT_EQ (r.saturationToggles, 2);

    r.dialog = true;
    EXPECT_FALSE (press (listener, 'g')) << "nothing acts while a dialog is open";
    EXPECT_EQ (r.saturationToggles, 2);
}

TEST (InfoKeyListener, NothingActsWhileTypingOrOnceTheEditorIsGone)
{
    VORNA_REQUIRE_DISPLAY();
    Editor editor;
    vornaTest::ShownWindow window (editor);
    Recorder r;
    InfoKeyListener listener (editor, r.actions());

    juce::Component holder;
    juce::TextEditor field;
    holder.addAndMakeVisible (field);
    editor.addAndMakeVisible (holder);
    holder.setBounds (0, 0, 120, 30);
    field.setBounds (0, 0, 120, 30);
    field.grabKeyboardFocus();
    // A focus change arrives through the message loop, so the test waits for it before pressing
    // keys.
    ASSERT_TRUE (vornaTest::runMessageLoopUntil ([&] { return field.hasKeyboardFocus (false); }));

    for (auto c : { 'g', 'a', 'b' })
        EXPECT_FALSE (press (listener, c)) << (char) c;

    editor.grabKeyboardFocus();
    ASSERT_TRUE (vornaTest::runMessageLoopUntil ([&] { return editor.hasKeyboardFocus (false); }));
    EXPECT_TRUE (press (listener, 'a'));

    auto gone = std::make_unique<Editor>();
    // The listener outlives its editor. Once the editor is destroyed, a press must do nothing and
    // be reported as not consumed.
    InfoKeyListener orphan (*gone, r.actions());
    gone.reset();
    EXPECT_FALSE (press (orphan, 'a'));
    // Only the 'a' press made while the editor had focus sent a command.
    EXPECT_EQ (r.commands.size(), 1u);
    EXPECT_EQ (r.saturationToggles, 0);
}
