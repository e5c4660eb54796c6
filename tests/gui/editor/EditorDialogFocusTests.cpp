// Keys come back to an open dialog's focused item whatever brings the editor back to the front: a click on
// the dialog or on its dim after working in another VORNA editor, the interface-size menu closing. The
// editors are the ones a host gets (the scaling host around the editor), each in a window of its own, and
// every click and key goes through the windows' peers.

#include "PresetEditorTestSupport.h"
#include "RescaleTestSupport.h"
#include "gui/GuiTestSupport.h"
#include "processor/presets/PresetStore.h"

using vornaTest::runMessageLoop;
using vornaTest::runMessageLoopUntil;

namespace
{
using EditorAccess = VornaAudioProcessorEditorTestAccess;
using Surface = nolRescale::Surface;

// One plug-in instance with the editor the host got from it, shown in a host window.
class Instance
{
public:
    explicit Instance (juce::Point<int> position)
    {
        processor.prepareToPlay (48000.0, 512);
        window = std::make_unique<vornaTest::HostWindow> (std::unique_ptr<juce::AudioProcessorEditor> (processor.createEditor()));
        window->show();
        window->setTopLeftPosition (position);
        EditorAccess::openLink (editor()) = [] (const juce::URL&) {};

        // The size menu opens only once the host has confirmed the editor's first size.
        EXPECT_TRUE (runMessageLoopUntil ([this] { return surface().getRequestedPercent() == 0; }));
    }

    ~Instance()
    {
        window->removeFromDesktop();
        window.reset();
        runMessageLoop (20);
    }

    Surface& surface() { return static_cast<nolRescale::Editor&> (window->getEditor()).getSurface(); }
    VornaAudioProcessorEditor& editor() { return *dynamic_cast<VornaAudioProcessorEditor*> (surface().getContent()); }
    juce::ComponentPeer& peer() { return *window->getPeer(); }
    nolSig::presets::PresetStore& store() { return processor.getPresetStore(); }

    NolDialog::EmbeddedDialogHost* topDialog()
    {
        return dynamic_cast<NolDialog::EmbeddedDialogHost*> (EditorAccess::topDialogHost (editor()).getComponent());
    }

    NolDialog::PresetNameContent* nameDialog()
    {
        auto* host = topDialog();
        return host != nullptr ? dynamic_cast<NolDialog::PresetNameContent*> (host->getContent()) : nullptr;
    }

    // A press and release through the window's peer, at a point of a component.
    void click (juce::Component& component, juce::Point<int> point)
    {
        const auto pos = window->getLocalPoint (&component, point).toFloat();
        const auto send = [&] (juce::ModifierKeys mods) {
            peer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, pos, mods,
                                     juce::MouseInputSource::defaultPressure,
                                     juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
        };

        send ({});
        send (juce::ModifierKeys::leftButtonModifier);
        send ({});
        runMessageLoop (50);
    }

    // A bare spot of the pedal, left of the mode switch.
    void clickPedal() { click (editor(), { 180, 400 }); }

    void press (const juce::KeyPress& key)
    {
        peer().handleKeyPress (key);
        runMessageLoop (20);
    }

    void type (const juce::String& text)
    {
        for (auto c : text)
            press (juce::KeyPress ((int) c, {}, c));
    }

    bool hasWindowFocus() { return peer().isFocused(); }

    VornaAudioProcessor processor;
    std::unique_ptr<vornaTest::HostWindow> window;
};

class DialogFocus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VORNA_REQUIRE_DISPLAY();
        vornaTest::removeInterfaceSizeFile();
        first = std::make_unique<Instance> (juce::Point<int> { 0, 0 });
    }

    void TearDown() override
    {
        second.reset();
        first.reset();
        vornaTest::removeInterfaceSizeFile();
    }

    void openSecondEditor()
    {
        second = std::make_unique<Instance> (juce::Point<int> { 600, 0 });
        ASSERT_TRUE (runMessageLoopUntil ([this] { return second->hasWindowFocus(); }));
    }

    // Opens Save Preset in the first editor and waits until its name field has the keys.
    void openSaveDialog()
    {
        EditorAccess::presetActions (first->editor()).showSavePresetDialog();
        ASSERT_NE (first->nameDialog(), nullptr);
        ASSERT_TRUE (runMessageLoopUntil ([this] { return first->nameDialog()->textEditor.hasKeyboardFocus (false); }));
        ASSERT_TRUE (runMessageLoopUntil ([this] { return first->topDialog()->contentHolder->getAlpha() >= 1.0f; }));
    }

    // The first editor in front with an empty user folder and Save Preset open.
    void startInFirstEditor()
    {
        first->store().userDir.deleteRecursively();
        first->store().userDir.createDirectory();
        first->window->toFront (true);
        ASSERT_TRUE (runMessageLoopUntil ([this] { return first->hasWindowFocus(); }));
        openSaveDialog();
    }

    // A click into the second editor, which takes the keyboard.
    void workInSecondEditor()
    {
        second->clickPedal();
        ASSERT_TRUE (runMessageLoopUntil ([this] { return second->hasWindowFocus(); }));
        ASSERT_TRUE (second->editor().hasKeyboardFocus (true));
    }

    bool waitForNoDialog()
    {
        return runMessageLoopUntil ([this] { return EditorAccess::dialogHosts (first->editor()).empty(); });
    }

    // The names of the saved user presets, sorted and joined with commas.
    juce::String savedPresets()
    {
        juce::StringArray names;

        for (const auto& f : first->store().userDir.findChildFiles (juce::File::findFiles, false, "*.nol"))
            names.add (f.getFileNameWithoutExtension());

        names.sort (false);
        return names.joinIntoString (",");
    }

    std::unique_ptr<Instance> first, second;
};

const juce::KeyPress enter (juce::KeyPress::returnKey);
const juce::KeyPress tab (juce::KeyPress::tabKey);
const juce::KeyPress escape (juce::KeyPress::escapeKey);

// The ways back into the first editor after working in the second.
struct ClickBack
{
    const char* what;
    std::function<void (Instance&)> click;
};

const ClickBack clicksBack[] = {
    { "a click on the dimmed pedal", [] (Instance& i) { i.clickPedal(); } },
    { "a click on the dialog beside its items",
      [] (Instance& i) { i.click (*i.nameDialog(), { 8, i.nameDialog()->getHeight() / 2 }); } },
};

TEST_F (DialogFocus, AfterWorkingInAnotherEditorAClickBringsTheKeysBackToTheNameField)
{
    openSecondEditor();

    for (const auto& c : clicksBack)
    {
        SCOPED_TRACE (c.what);
        startInFirstEditor();
        first->type ("ab");

        workInSecondEditor();
        c.click (*first);
        ASSERT_TRUE (runMessageLoopUntil ([this] { return first->hasWindowFocus(); }));
        EXPECT_TRUE (runMessageLoopUntil ([this] { return first->nameDialog()->textEditor.hasKeyboardFocus (false); }));

        first->type ("ef");
        first->press (enter);
        ASSERT_TRUE (waitForNoDialog());
        EXPECT_EQ (savedPresets(), juce::String ("abef"));
    }
}

TEST_F (DialogFocus, AButtonReachedWithTabKeepsTheKeysAfterWorkingInAnotherEditor)
{
    openSecondEditor();

    for (const auto& c : clicksBack)
    {
        SCOPED_TRACE (c.what);
        startInFirstEditor();
        first->type ("ab");
        first->press (tab);
        first->press (tab);
        ASSERT_TRUE (first->nameDialog()->cancelButton.hasKeyboardFocus (false));

        workInSecondEditor();
        c.click (*first);
        ASSERT_TRUE (runMessageLoopUntil ([this] { return first->hasWindowFocus(); }));
        EXPECT_TRUE (runMessageLoopUntil ([this] { return first->nameDialog()->cancelButton.hasKeyboardFocus (false); }));

        // Return presses CANCEL: nothing is saved.
        first->press (enter);
        ASSERT_TRUE (waitForNoDialog());
        EXPECT_EQ (savedPresets(), juce::String());
    }
}

TEST_F (DialogFocus, TheNameFieldHasTheKeysAgainOnceTheSizeMenuCloses)
{
    struct Case
    {
        const char* what;
        const char* typedAfter;
        std::function<void (Instance&)> close;
    };

    const Case cases[] = {
        { "Escape", "cd", [] (Instance& i) { i.press (escape); } },
        { "a click on the dimmed pedal", "ef", [] (Instance& i) { i.clickPedal(); } },
        { "a click on the size button", "gh", [] (Instance& i) { i.click (i.surface().getResizeButton(), { 14, 14 }); } },
        { "a click on the current size",
          "ij",
          [] (Instance& i) {
              for (auto& row : i.surface().getMenu()->rows)
                  if (row->getButtonText() == "100%")
                      i.click (*row, row->getLocalBounds().getCentre());
          } },
    };

    // The menu's fades run on a clock the test moves: the keys below are typed while the menu is still fading
    // out, however slow the machine.
    vornaTest::FakeClock fadeClock;
    first->surface().setFadeClock (fadeClock.hiResSource());
    const auto finishFade = [&] (int state) {
        fadeClock.advance ((juce::uint32) Surface::menuFadeMs);
        return runMessageLoopUntil ([&] { return first->surface().getMenuState() == state; });
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        startInFirstEditor();
        first->type ("ab");

        first->click (first->surface().getResizeButton(), { 14, 14 });
        ASSERT_EQ (first->surface().getMenuState(), Surface::menuOpening);
        ASSERT_TRUE (finishFade (Surface::menuOpen));
        ASSERT_FALSE (first->nameDialog()->textEditor.hasKeyboardFocus (false));

        c.close (*first);
        ASSERT_EQ (first->surface().getMenuState(), Surface::menuClosing);

        // Keys typed while the menu still fades out reach the field as well.
        juce::Component::SafePointer<Surface::MenuBox> box (first->surface().getMenuBox());
        ASSERT_TRUE (runMessageLoopUntil ([this] { return ! first->surface().menuHoldsEditor(); }));
        ASSERT_NE (box, nullptr) << "still fading out";
        first->type (c.typedAfter);
        ASSERT_TRUE (finishFade (Surface::menuClosed));
        EXPECT_TRUE (first->nameDialog()->textEditor.hasKeyboardFocus (false));

        first->press (enter);
        ASSERT_TRUE (waitForNoDialog());
        EXPECT_EQ (savedPresets(), juce::String ("ab") + c.typedAfter);
    }
}

TEST_F (DialogFocus, EscapeInTheNameFieldCancelsAndALaterReturnSavesNothing)
{
    startInFirstEditor();
    first->type ("ab");
    first->press (escape);
    ASSERT_TRUE (runMessageLoopUntil ([this] { return first->topDialog() == nullptr || first->topDialog()->fadingOut; }));

    first->press (enter);
    ASSERT_TRUE (waitForNoDialog());
    vornaTest::runPostedCalls();
    EXPECT_EQ (savedPresets(), juce::String());
}
} // namespace
