/*
 * Checks, for each wrapper type, how the editor exposes parameters for automation clicks. Under
 * AAX each control is tagged with its parameter's index, a gesture shield stays in front over the
 * whole editor, and the shield claims only an automation click on a tagged control. After a
 * mouse-down the shield answers that index when the editor is asked for its parameter. Under every
 * other wrapper nothing is tagged, there is no shield, and every control answers -1. The fixture
 * injects the physical key state, so each case sets `keyState` and the editor reads it on its next
 * hit test or mouse-down.
 */
#include "processor/VornaAudioProcessor.h"
#include "AutomationTestSupport.h"

#include <gtest/gtest.h>

using vornaTest::keys;
using PhysicalKeyState = nolSig::platform::PhysicalKeyState;

namespace
{
class AutomationTest : public testing::TestWithParam<juce::AudioProcessor::WrapperType>
{
protected:
    // The wrapper type under test is set only while the processor is built; the editor is made
    // after that scope has closed.
    AutomationTest()
    {
        {
            vornaTest::ScopedWrapperType wrapper (GetParam());
            processor = std::make_unique<vornaTest::TinyProcessor>();
        }

        editor = std::make_unique<vornaTest::ControlsEditor> (*processor, processor->state);
        editor->setVisible (true); // as the wrapper does
        // The lambda returns `keyState` by value on each call, so a test changes what the editor
        // sees just by assigning the field.
        editor->setKeyStateSource ([this] { return keyState; });
    }

    // Precondition: `id` names a parameter of the state; the result is its position in the
    // processor's parameter list, the number the tags and lookups carry.
    int indexOf (const juce::String& id) const { return processor->state.getParameter (id)->getParameterIndex(); }

    // Checks only that the property is present, not its value, so it tells "no tag" apart from a
    // tag holding any index.
    bool hasTag (const juce::Component& c) const
    {
        return c.getProperties().contains (nolAaxAutomation::parameterProperty());
    }

    PhysicalKeyState keyState;
    std::unique_ptr<vornaTest::TinyProcessor> processor;
    std::unique_ptr<vornaTest::ControlsEditor> editor;
};

class AaxAutomationTest : public AutomationTest
{
};

class OtherWrapperTest : public AutomationTest
{
};
} // namespace

TEST_P (OtherWrapperTest, NothingIsTaggedNoShieldAndEveryControlAnswersMinusOne)
{
    EXPECT_EQ (editor->getGestureShield(), nullptr);

    for (auto* c : editor->getChildren())
    {
        EXPECT_FALSE (hasTag (*c));
        EXPECT_EQ (editor->getControlParameterIndex (*c), -1);
    }

    // `disabledChild` is checked by name as well, and the editor itself must also answer -1.
    EXPECT_FALSE (hasTag (editor->disabledChild));
    EXPECT_EQ (editor->getControlParameterIndex (*editor), -1);

    // The attachments still bind.
    editor->knob.setValue (0.25, juce::sendNotificationSync);
    // The slider's 0.25 reaches the parameter unchanged, so the binding works without any tag.
    EXPECT_FLOAT_EQ (processor->state.getParameter ("gain")->getValue(), 0.25f);
}

// Every wrapper except AAX, including no wrapper at all.
INSTANTIATE_TEST_SUITE_P (Wrappers, OtherWrapperTest,
                          testing::Values (juce::AudioProcessor::wrapperType_VST3,
                                           juce::AudioProcessor::wrapperType_Undefined,
                                           juce::AudioProcessor::wrapperType_Standalone));

TEST_P (AaxAutomationTest, ControlsAreTaggedWithTheirAutomatableParameter)
{
    // A tag's value is the parameter index, read back through the component's properties.
    EXPECT_EQ ((int) editor->knob.getProperties()[nolAaxAutomation::parameterProperty()], indexOf ("gain"));
    EXPECT_EQ ((int) editor->flip.getProperties()[nolAaxAutomation::parameterProperty()], indexOf ("flip"));

    // Re-tagging replaces the tag; an unknown or non-automatable parameter leaves none.
    nolAaxAutomation::tagComponentWithParameter (editor->knob, processor->state, "flip");
    EXPECT_EQ ((int) editor->knob.getProperties()[nolAaxAutomation::parameterProperty()], indexOf ("flip"));

    // Neither id leaves a tag, not even a -1 one, and the earlier "flip" tag on the knob is gone
    // too.
    for (const char* id : { "noSuchParameter", "fixed" })
    {
        nolAaxAutomation::tagComponentWithParameter (editor->knob, processor->state, id);
        EXPECT_FALSE (hasTag (editor->knob)) << id;
    }
}

TEST_P (AaxAutomationTest, TheShieldCoversTheEditorAndStaysInFront)
{
    auto* shield = editor->getGestureShield();
    ASSERT_NE (shield, nullptr);
    // The shield covers exactly the editor's local area and follows each resize.
    EXPECT_EQ (shield->getBounds(), editor->getLocalBounds());
    EXPECT_EQ (editor->getChildren().getLast(), shield);
    EXPECT_FALSE (shield->getWantsKeyboardFocus());
    EXPECT_FALSE (shield->isOpaque());

    editor->setSize (300, 200);
    EXPECT_EQ (shield->getBounds(), juce::Rectangle<int> (0, 0, 300, 200));

    juce::Component later;
    editor->addAndMakeVisible (later);
    // A child added after the shield still ends up below it.
    EXPECT_EQ (editor->getChildren().getLast(), shield);

    editor->knob.toFront (false);
    // Bringing a control to the front does not pass the shield either.
    EXPECT_EQ (editor->getChildren().getLast(), shield);

    editor->removeChildComponent (&later);
}

// `found` tells whether a tag answered at the point; `index` is -1 when nothing answered and also
// when a tag held an index that does not resolve to an automatable parameter. Disabled groups and
// text fields inside a tagged group are not found.
TEST_P (AaxAutomationTest, LookupFindsTheTaggedControlUnderThePoint)
{
    auto& shield = *editor->getGestureShield();
    const int gain = indexOf ("gain");

    const struct
    {
        juce::Point<int> point;
        bool found;
        int index;
        const char* what;
    } cases[] = {
        { { 50, 90 }, true, gain, "the knob itself" },
        { { 40, 40 }, true, gain, "a label inside the knob finds the tagged parent" },
        { { 130, 20 }, true, indexOf ("flip"), "the button" },
        { { 250, 50 }, false, -1, "a tagged control in a disabled group" },
        { { 350, 50 }, false, -1, "a text field inside a tagged group" },
        { { 20, 130 }, true, -1, "an index outside the parameter list" },
        { { 80, 130 }, true, -1, "a parameter that is not automatable" },
        { { 140, 130 }, false, -1, "an untagged control" },
        { { 500, 500 }, false, -1, "the bare editor" },
    };

    for (const auto& c : cases)
    {
        const auto lookup = nolAaxAutomation::findParameterAt (shield, c.point);
        EXPECT_EQ (lookup.found, c.found) << c.what;
        EXPECT_EQ (lookup.index, c.index) << c.what;
        // The lookup flag is back to false after each lookup returns.
        EXPECT_FALSE (shield.lookupActive);
    }

    // A disabled control itself.
    editor->knob.setEnabled (false);
    // A disabled control is passed over just as one inside a disabled group is.
    EXPECT_FALSE (nolAaxAutomation::findParameterAt (shield, { 50, 90 }).found);
}

TEST_P (AaxAutomationTest, OnlyAnAutomationClickOnATaggedControlIsClaimed)
{
    auto& shield = *editor->getGestureShield();
    const juce::Point<int> onKnob { 50, 90 }, onPlain { 140, 130 };

    const struct
    {
        PhysicalKeyState state;
        juce::Point<int> point;
        bool claimed;
        const char* what;
    } cases[] = {
        { keys (true, true, true), onKnob, true, "Ctrl+Windows+left click" },
        { keys (true, true, true, false, true), onKnob, true, "with Alt as well" },
        { keys (true, true, true, true), onKnob, false, "with Shift" },
        { keys (true, true, true, false, false, true), onKnob, false, "with the right button" },
        { keys (true, true, true, false, false, false, true), onKnob, false, "with the middle button" },
        { keys (false, false, true), onKnob, false, "a plain left click" },
        { keys (true, false, true), onKnob, false, "Ctrl alone" },
        { keys (false, true, true), onKnob, false, "Windows alone" },
        { keys (true, true, false), onKnob, false, "no button down" },
        { keys (true, true, true), onPlain, false, "an untagged control" },
    };

    for (const auto& c : cases)
    {
        keyState = c.state;
        // `hitTest` is the claim: true only for the full Ctrl+Windows+left combination on a tagged
        // control, with Alt allowed and Shift, right or middle button refused.
        EXPECT_EQ (shield.hitTest (c.point.x, c.point.y), c.claimed) << c.what;

        // What the framework would hand the mouse-down to.
        auto* target = editor->getComponentAt (c.point);
        // When the shield does not claim, the framework hands the mouse-down to the control
        // underneath, so plain clicks still reach the knob.
        EXPECT_EQ (target == &shield, c.claimed) << c.what;
    }
}

TEST_P (AaxAutomationTest, MouseDownRemembersTheParameterForTheHostsQuestion)
{
    auto& shield = *editor->getGestureShield();
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
    const auto leftAndRight = left.withFlags (juce::ModifierKeys::rightButtonModifier);
    const auto rightOnly = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);

    const struct
    {
        PhysicalKeyState state;
        juce::ModifierKeys mods;
        juce::Point<int> point;
        int expected;
        const char* what;
    } cases[] = {
        { keys (true, true, true), left, { 50, 90 }, indexOf ("gain"), "the knob" },
        { keys (true, true, true), left, { 130, 20 }, indexOf ("flip"), "the button" },
        { keys (true, true, true), left, { 20, 130 }, -1, "a bogus tag" },
        { keys (true, true, true), left, { 140, 130 }, -1, "nothing tagged" },
        { keys (true, true, true), leftAndRight, { 50, 90 }, -1, "the event also carries the right button" },
        { keys (true, true, true), rightOnly, { 50, 90 }, -1, "the event has no left button" },
        { keys (true, true, true, true), left, { 50, 90 }, -1, "Shift is down now" },
    };

    for (const auto& c : cases)
    {
        // A value no case expects, so every case proves that `mouseDown` overwrote the index, with
        // -1 as well.
        shield.clickedParameterIndex = 12345;
        keyState = c.state;
        // The event's own buttons count as well as the injected state: a left button is needed,
        // and a right button alongside it cancels the claim.
        shield.mouseDown (vornaTest::makeMouseEvent (shield, c.point, c.mods));
        EXPECT_EQ (shield.clickedParameterIndex, c.expected) << c.what;
        // The editor answers the remembered index for the shield, while the knob itself still
        // answers -1.
        EXPECT_EQ (editor->getControlParameterIndex (shield), c.expected) << c.what;
        EXPECT_EQ (editor->getControlParameterIndex (editor->knob), -1) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P (Aax, AaxAutomationTest, testing::Values (juce::AudioProcessor::wrapperType_AAX));

TEST (AaxAutomation, TheModifierRuleOnTheDeviceStateNeverClaimsWithoutAWindowsKey)
{
    // Nothing here can hold a Windows key; the rule itself is covered through the injected state above.
#if ! JUCE_WINDOWS
    EXPECT_FALSE (nolSig::platform::readPhysicalKeyState().windowsKey);
    // Without a Windows key the modifiers read from the device never form an automation click.
    EXPECT_FALSE (nolAaxAutomation::getAutomationClickModifiers());
#endif
    // The modifier rule alone passes with no button down; the button is required only by the
    // shield's hit test, as the "no button down" case shows.
    EXPECT_TRUE (nolAaxAutomation::isAutomationClick (keys (true, true, false)));
}

// The same path through the real processor, with a slider bound through the automation attachment.
TEST (AaxAutomation, AKnobBoundToDriveAnswersDrivesIndexInTheProcessor)
{
    std::unique_ptr<VornaAudioProcessor> processor;

    {
        vornaTest::ScopedWrapperType wrapper (juce::AudioProcessor::wrapperType_AAX);
        processor = std::make_unique<VornaAudioProcessor>();
    }

    struct DriveEditor : nolAaxAutomation::Editor
    {
        explicit DriveEditor (VornaAudioProcessor& p)
            : nolAaxAutomation::Editor (p)
        {
            setSize (512, 528);
            setVisible (true);
            addAndMakeVisible (drive);
            drive.setBounds (100, 100, 80, 80);
            attachment = nolAaxAutomation::attachSliderToParameter (p.getParameterState(), "vornaDrive", drive);
        }

        // The attachment goes before the slider it is bound to.
        ~DriveEditor() override { attachment.reset(); }

        juce::Slider drive;
        std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
    } editor (*processor);

    int driveIndex = -1;

    // The index is looked up by parameter id, because the shield reports a position in the
    // processor's parameter list.
    for (auto* parameter : processor->getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter);
            withId != nullptr && withId->paramID == "vornaDrive")
            driveIndex = parameter->getParameterIndex();

    ASSERT_GE (driveIndex, 0);
    editor.setKeyStateSource ([] { return keys (true, true, true); });

    auto& shield = *editor.getGestureShield();
    // (140, 140) lies inside the slider's 100..180 bounds, so with the injected automation state
    // the shield takes the click.
    EXPECT_EQ (editor.getComponentAt (140, 140), &shield);
    shield.mouseDown (vornaTest::makeMouseEvent (shield, { 140, 140 }, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (editor.getControlParameterIndex (shield), driveIndex);
}
