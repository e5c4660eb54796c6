// A dialog that comes up while the user types in another window takes none of the keys: the window the user
// works in keeps the window system's focus, its field gets the typed text and the Return, and the dialog
// waits until the user comes back to the editor. The editor and the other window are real top-level
// windows; clicks and keys go through their peers.

#include "PresetEditorTestSupport.h"
#include "gui/GuiTestSupport.h"
#include "processor/params/ParameterIds.h"

using vornaTest::PresetEditorFixture;

namespace
{
// A plain window of another program beside the editor, with a text field that counts its Returns.
class OtherWindow final : public juce::Component
{
public:
    OtherWindow()
    {
        setOpaque (true);
        field.onReturnKey = [this] { ++returns; };
        addAndMakeVisible (field);
        setBounds (620, 40, 320, 120);
        field.setBounds (20, 40, 280, 32);
        addToDesktop (juce::ComponentPeer::windowHasDropShadow);
        setVisible (true);
    }

    ~OtherWindow() override { removeFromDesktop(); }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::white); }

    juce::TextEditor field;
    int returns = 0;
};

// Where the user goes back into the editor.
struct WayBack
{
    const char* what;
    std::function<void (juce::ComponentPeer& editorPeer, juce::Component& editor, NolDialog::EmbeddedDialogHost& top)> go;
};

void clickThroughPeer (juce::ComponentPeer& peer, juce::Point<float> pos)
{
    for (const auto mods : { juce::ModifierKeys(), juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), juce::ModifierKeys() })
        peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, pos, mods, juce::MouseInputSource::defaultPressure,
                               juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
}

const WayBack waysBack[] = {
    { "a click on the dimmed pedal", [] (juce::ComponentPeer& peer, juce::Component&, NolDialog::EmbeddedDialogHost&) { clickThroughPeer (peer, { 180.0f, 400.0f }); } },
    { "a click on the dialog's panel beside its items",
      [] (juce::ComponentPeer& peer, juce::Component& editor, NolDialog::EmbeddedDialogHost& top) {
          auto* panel = top.getContent();
          clickThroughPeer (peer, editor.getLocalPoint (panel, juce::Point<int> (8, panel->getHeight() / 2)).toFloat());
      } },
    // As the framework does when the window system activates the window again with nothing focused in it.
    { "the editor's window brought to the front with the keys", [] (juce::ComponentPeer&, juce::Component& editor, NolDialog::EmbeddedDialogHost&) { editor.toFront (true); } },
};

class DialogBesideOtherWindow : public PresetEditorFixture
{
protected:
    void SetUp() override
    {
        VORNA_REQUIRE_DISPLAY();
        PresetEditorFixture::SetUp();
        show();
        ASSERT_TRUE (pumpUntil ([this] { return editorPeer().isFocused(); }));
        other = std::make_unique<OtherWindow>();
        ASSERT_TRUE (pumpUntil ([this] { return other->isShowing(); }));
        editor->grabKeyboardFocus();
        ASSERT_TRUE (pumpUntil ([this] { return editorPeer().isFocused() && editor->hasKeyboardFocus (true); }));
    }

    void TearDown() override
    {
        other.reset();
        PresetEditorFixture::TearDown();
    }

    juce::ComponentPeer& editorPeer() const { return *editor->getPeer(); }
    juce::ComponentPeer& otherPeer() const { return *other->getPeer(); }

    void pressIn (juce::ComponentPeer& peer, const juce::String& text)
    {
        for (auto c : text)
            peer.handleKeyPress (juce::KeyPress ((int) c, {}, c));
    }

    void pressReturnIn (juce::ComponentPeer& peer) { peer.handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey)); }

    // Runs every message posted so far.
    bool drainMessages()
    {
        auto ran = std::make_shared<bool> (false);
        juce::MessageManager::callAsync ([ran] { *ran = true; });
        return pumpUntil ([ran] { return *ran; });
    }

    // The user clicks into the other window's field, which takes the keys from the editor.
    void workInOtherWindow()
    {
        clickThroughPeer (otherPeer(), other->field.getBounds().getCentre().toFloat());
        ASSERT_TRUE (pumpUntil ([this] { return otherPeer().isFocused() && other->field.hasKeyboardFocus (false); }));
    }

    // Save Preset: the name typed and Return pressed in the editor; the user is in the other window before
    // the name dialog has faded out. Returns once the dialog that follows is the only one left.
    void answerNameThenWorkElsewhere (const juce::String& typed, const juce::String& expectedTitle)
    {
        EditorAccess::presetActions (*editor).showSavePresetDialog();
        juce::Component::SafePointer<NolDialog::EmbeddedDialogHost> nameHost (topDialog());
        ASSERT_NE (nameHost, nullptr);
        ASSERT_NE (dynamic_cast<NolDialog::PresetNameContent*> (nameHost->getContent()), nullptr);
        ASSERT_TRUE (pumpUntil ([nameHost] {
            return nameHost != nullptr && nameHost->getContent()->hasKeyboardFocus (true) && nameHost->contentHolder->getAlpha() >= 1.0f && ! nameHost->juce::Timer::isTimerRunning();
        }));

        // The name dialog's fade-out waits for the test's clock, so the user is surely elsewhere before it ends.
        fadeClock = nameHost->now();
        nameHost->setClock ([this] { return fadeClock; });

        pressIn (editorPeer(), typed);
        pressReturnIn (editorPeer());
        ASSERT_EQ (topTitle(), expectedTitle);
        ASSERT_TRUE (nameHost != nullptr && nameHost->fadingOut);

        ASSERT_NO_FATAL_FAILURE (workInOtherWindow());

        fadeClock += 1000.0;
        ASSERT_TRUE (waitForDialogs (1));
        ASSERT_EQ (topTitle(), expectedTitle);
        ASSERT_TRUE (drainMessages());
    }

    // What the user types in the other window reaches its field, Return included.
    void expectTheOtherWindowKeepsTheKeys()
    {
        EXPECT_TRUE (otherPeer().isFocused());
        EXPECT_FALSE (editorPeer().isFocused());
        EXPECT_TRUE (other->field.hasKeyboardFocus (false));

        pressIn (otherPeer(), "take2");
        pressReturnIn (otherPeer());
        EXPECT_TRUE (pumpUntil ([this] { return other->returns == 1; }));
        ASSERT_TRUE (drainMessages());
        EXPECT_EQ (other->field.getText(), "take2");
        EXPECT_TRUE (otherPeer().isFocused());
    }

    std::unique_ptr<OtherWindow> other;
    double fadeClock = 0.0;
};

TEST_F (DialogBesideOtherWindow, AQuestionThatFollowsTheNameDialogTakesNoKeysFromTheOtherWindow)
{
    struct Case
    {
        const char* typed;
        const char* title;
    };

    const Case cases[] = { { "Take", "Overwrite Preset" }, { "...", "Invalid Name" } };

    saveUserPresetFile ("Take");
    parameter (nolSig::ParamIds::vornaDrive).setValueNotifyingHost (0.9f);
    const auto before = userFile ("Take").loadFileAsString();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.title);
        ASSERT_NO_FATAL_FAILURE (answerNameThenWorkElsewhere (c.typed, c.title));
        ASSERT_NO_FATAL_FAILURE (expectTheOtherWindowKeepsTheKeys());

        // The question stays open and unanswered; the preset is as it was.
        EXPECT_EQ (EditorAccess::dialogCount (*editor), 1);
        EXPECT_EQ (topTitle(), c.title);
        ASSERT_NE (topDialog(), nullptr);
        EXPECT_FALSE (topDialog()->fadingOut);
        EXPECT_FALSE (topDialog()->hasKeyboardFocus (true));
        EXPECT_EQ (userFile ("Take").loadFileAsString(), before);

        answerTopDialog (false);
        ASSERT_TRUE (waitForDialogs (0));
        other->field.clear();
        other->returns = 0;
        editor->grabKeyboardFocus();
        ASSERT_TRUE (pumpUntil ([this] { return editorPeer().isFocused() && editor->hasKeyboardFocus (true); }));
    }
}

TEST_F (DialogBesideOtherWindow, TheQuestionGetsTheKeysWhenTheUserComesBack)
{
    saveUserPresetFile ("Take");
    float drive = 0.9f;

    for (const auto& way : waysBack)
    {
        SCOPED_TRACE (way.what);
        // Each round saves another sound, so a rewrite shows.
        drive -= 0.2f;
        parameter (nolSig::ParamIds::vornaDrive).setValueNotifyingHost (drive);
        const auto before = userFile ("Take").loadFileAsString();

        ASSERT_NO_FATAL_FAILURE (answerNameThenWorkElsewhere ("Take", "Overwrite Preset"));
        ASSERT_FALSE (editorPeer().isFocused());

        way.go (editorPeer(), *editor, *topDialog());
        ASSERT_TRUE (pumpUntil ([this] { return editorPeer().isFocused() && topDialog() != nullptr && topDialog()->hasKeyboardFocus (true); }));

        // Return answers the question there: OVERWRITE.
        pressReturnIn (editorPeer());
        ASSERT_TRUE (waitForDialogs (0));
        EXPECT_NE (userFile ("Take").loadFileAsString(), before);
        EXPECT_TRUE (other->field.isEmpty());
    }
}

TEST_F (DialogBesideOtherWindow, ADialogOpenedWhileAnotherWindowHasTheKeysWaitsForTheUser)
{
    for (const auto& way : waysBack)
    {
        SCOPED_TRACE (way.what);
        ASSERT_NO_FATAL_FAILURE (workInOtherWindow());

        juce::String answered;
        EditorAccess::dialogs (*editor).showPresetNameDialog ("Save Preset", "Enter a name", "My Preset",
                                                              [&answered] (int r, const juce::String& name) {
                                                                  answered = r == NolDialog::resultConfirm ? name : "(cancelled)";
                                                              });
        juce::Component::SafePointer<NolDialog::EmbeddedDialogHost> host (topDialog());
        ASSERT_NE (host, nullptr);
        ASSERT_TRUE (pumpUntil ([host] { return host != nullptr && host->contentHolder->getAlpha() >= 1.0f; }));
        ASSERT_TRUE (drainMessages());
        ASSERT_NO_FATAL_FAILURE (expectTheOtherWindowKeepsTheKeys());
        EXPECT_EQ (answered, juce::String());
        ASSERT_TRUE (host != nullptr && ! host->fadingOut);

        // Back in the editor the keys go to the name field, whose offered name is still selected.
        way.go (editorPeer(), *editor, *host);
        auto* content = dynamic_cast<NolDialog::PresetNameContent*> (host->getContent());
        ASSERT_NE (content, nullptr);
        ASSERT_TRUE (pumpUntil ([this, host] {
            auto* name = host != nullptr ? dynamic_cast<NolDialog::PresetNameContent*> (host->getContent()) : nullptr;
            return editorPeer().isFocused() && name != nullptr && name->textEditor.hasKeyboardFocus (false);
        }));
        pressIn (editorPeer(), "ab");
        pressReturnIn (editorPeer());
        EXPECT_EQ (answered, "ab");
        ASSERT_TRUE (waitForDialogs (0));

        other->field.clear();
        other->returns = 0;
    }
}

// A host automating the bypass restacks the editor's layers; a menu box shown in the editor stays above them
// but takes no keys from the window the user types in. (The box here is not modal: a modal menu meets the
// framework's own handling of focus that arrives in another window, a separate matter.)
TEST_F (DialogBesideOtherWindow, AMenuBoxRestackedWhileAnotherWindowHasTheKeysTakesNoneOfThem)
{
    juce::Component menuContent;
    menuContent.setSize (120, 80);
    auto box = std::make_unique<juce::CallOutBox> (menuContent, juce::Rectangle<int> (100, 100, 10, 10), editor.get());
    EditorAccess::presetCallout (*editor) = box.get();
    ASSERT_TRUE (pumpUntil ([&box] { return box->isShowing(); }));

    other->field.grabKeyboardFocus();
    ASSERT_TRUE (pumpUntil ([this] { return otherPeer().isFocused() && other->field.hasKeyboardFocus (false); }));

    parameter (nolSig::ParamIds::bypassOn).setValueNotifyingHost (1.0f);
    ASSERT_TRUE (pumpUntil ([this] { return EditorAccess::dimShown (*editor); }));
    ASSERT_TRUE (drainMessages());

    EXPECT_EQ (editor->getChildren().indexOf (box.get()), editor->getNumChildComponents() - 1);
    EXPECT_TRUE (otherPeer().isFocused());
    EXPECT_FALSE (editorPeer().isFocused());
    EXPECT_TRUE (other->field.hasKeyboardFocus (false));

    EditorAccess::presetCallout (*editor) = nullptr;
}
} // namespace
