// Every control bound to its parameter, both ways; the knobs' reset gestures; the saturation sliders.

#include "EditorTestSupport.h"

#include "processor/params/ParameterIds.h"

using vornaTest::EditorFixture;
using vornaTest::GestureCounter;
namespace ParamIds = nolSig::ParamIds;

namespace
{
// Pairs a parameter ID with a function that finds its slider in a given editor, so one table
// drives every slider test.
struct SliderBinding
{
    const char* id;
    // A plain function pointer, filled by captureless lambdas, so the control is looked up again
    // in whichever editor the fixture holds.
    juce::Slider* (*control) (VornaAudioProcessorEditor&);
};

// Nine sliders: the four main knobs, input and output gain, both filters and the mix.
const SliderBinding sliderBindings[] = {
    { ParamIds::vornaDrive, [] (VornaAudioProcessorEditor& e) -> juce::Slider* { return &EditorAccess::driveKnob (e); } },
    { ParamIds::vornaLevel, [] (VornaAudioProcessorEditor& e) -> juce::Slider* { return &EditorAccess::levelKnob (e); } },
    { ParamIds::vornaTone, [] (VornaAudioProcessorEditor& e) -> juce::Slider* { return &EditorAccess::toneKnob (e); } },
    { ParamIds::vornaBite, [] (VornaAudioProcessorEditor& e) -> juce::Slider* { return &EditorAccess::biteKnob (e); } },
    { ParamIds::inputGain, [] (VornaAudioProcessorEditor& e) -> juce::Slider* { return &EditorAccess::inputSlider (e); } },
    { ParamIds::outputGain, [] (VornaAudioProcessorEditor& e) -> juce::Slider* { return &EditorAccess::outputSlider (e); } },
    { ParamIds::hpfHz, [] (VornaAudioProcessorEditor& e) -> juce::Slider* { return &EditorAccess::hpfKnob (e); } },
    { ParamIds::globalMix, [] (VornaAudioProcessorEditor& e) -> juce::Slider* { return &EditorAccess::mixKnob (e); } },
    { ParamIds::lpfHz, [] (VornaAudioProcessorEditor& e) -> juce::Slider* { return &EditorAccess::lpfKnob (e); } },
};

struct ButtonBinding
{
    const char* id;
    juce::Button* (*control) (VornaAudioProcessorEditor&);
};

// Two-state parameters whose buttons must show on at 1 and off at 0, as
// SettingAParameterMovesItsControl checks.
const ButtonBinding buttonBindings[] = {
    { ParamIds::bypassOn, [] (VornaAudioProcessorEditor& e) -> juce::Button* { return &EditorAccess::bypassButton (e); } },
    { ParamIds::vornaMode, [] (VornaAudioProcessorEditor& e) -> juce::Button* { return &EditorAccess::modeButton (e); } },
    { ParamIds::channelMode, [] (VornaAudioProcessorEditor& e) -> juce::Button* { return &EditorAccess::channelModeButton (e); } },
    { ParamIds::wetPolarity, [] (VornaAudioProcessorEditor& e) -> juce::Button* { return &EditorAccess::phaseButton (e); } },
    { ParamIds::filterButton, [] (VornaAudioProcessorEditor& e) -> juce::Button* { return &EditorAccess::filterPlacementButton (e); } },
};
} // namespace

TEST_F (EditorFixture, DraggingAControlSetsItsParameterInsideOneGesture)
{
    for (const auto& b : sliderBindings)
    {
        SCOPED_TRACE (b.id);
        auto& p = parameter (b.id);
        auto* slider = b.control (*editor);
        // Starting at 0.3 leaves room above, so the drag below must raise the value.
        p.setValueNotifyingHost (0.3f);
        const float before = p.getValue();

        GestureCounter gestures (p);
        // The GestureCounter must see exactly one begin and one end for the whole drag.
        drag (*slider, -60.0f);

        EXPECT_GT (p.getValue(), before);
        EXPECT_EQ (gestures.begins, 1);
        EXPECT_EQ (gestures.ends, 1);
        // The slider holds the value in real units, so the normalised parameter value is converted
        // before the comparison.
        EXPECT_NEAR (p.convertFrom0to1 (p.getValue()), slider->getValue(), 1e-3);
    }
}

TEST_F (EditorFixture, SettingAParameterMovesItsControl)
{
    for (const auto& b : sliderBindings)
    {
        SCOPED_TRACE (b.id);
        auto& p = parameter (b.id);

        for (float v : { 0.1f, 0.5f, 0.9f })
        {
            // Each normalised value is set as a host would set it, and the control must then show
            // the same value in real units.
            p.setValueNotifyingHost (v);
            EXPECT_NEAR (b.control (*editor)->getValue(), p.convertFrom0to1 (p.getValue()), 1e-3) << v;
        }
    }

    for (const auto& b : buttonBindings)
    {
        SCOPED_TRACE (b.id);
        auto& p = parameter (b.id);
        p.setValueNotifyingHost (1.0f);
        EXPECT_TRUE (b.control (*editor)->getToggleState());
        p.setValueNotifyingHost (0.0f);
        EXPECT_FALSE (b.control (*editor)->getToggleState());
    }
}

TEST_F (EditorFixture, ClickingAToggleFlipsItsParameterInsideOneGesture)
{
    for (const auto& b : buttonBindings)
    {
        SCOPED_TRACE (b.id);
        auto& p = parameter (b.id);
        // Starting at 0 means one click must take the value past 0.5.
        p.setValueNotifyingHost (0.0f);

        GestureCounter gestures (p);
        b.control (*editor)->triggerClick();
        // The click reaches the parameter through the message loop, so the test waits for it
        // before checking.
        pumpUntil ([&] { return p.getValue() > 0.5f; });

        EXPECT_GT (p.getValue(), 0.5f);
        EXPECT_EQ (gestures.begins, 1);
        EXPECT_EQ (gestures.ends, 1);
    }
}

TEST_F (EditorFixture, DoubleClickAndAltClickReturnKnobsToTheirDefaults)
{
    struct Case
    {
        const char* id;
        juce::Slider* slider;
        double expected;
    };
    // The four main knobs return to their parameter defaults in real units; the filter knobs
    // return to 0 and 20001, which switch them off, and the mix returns to 100.
    const Case cases[] = {
        { ParamIds::vornaDrive, &EditorAccess::driveKnob (*editor), parameter (ParamIds::vornaDrive).convertFrom0to1 (parameter (ParamIds::vornaDrive).getDefaultValue()) },
        { ParamIds::vornaLevel, &EditorAccess::levelKnob (*editor), parameter (ParamIds::vornaLevel).convertFrom0to1 (parameter (ParamIds::vornaLevel).getDefaultValue()) },
        { ParamIds::vornaTone, &EditorAccess::toneKnob (*editor), parameter (ParamIds::vornaTone).convertFrom0to1 (parameter (ParamIds::vornaTone).getDefaultValue()) },
        { ParamIds::vornaBite, &EditorAccess::biteKnob (*editor), parameter (ParamIds::vornaBite).convertFrom0to1 (parameter (ParamIds::vornaBite).getDefaultValue()) },
        { ParamIds::hpfHz, &EditorAccess::hpfKnob (*editor), 0.0 },     // filter off
        { ParamIds::lpfHz, &EditorAccess::lpfKnob (*editor), 20001.0 }, // filter off
        { ParamIds::globalMix, &EditorAccess::mixKnob (*editor), 100.0 },
    };

    for (const auto& c : cases)
        for (bool alt : { false, true })
        {
            SCOPED_TRACE (juce::String (c.id) + (alt ? " alt-click" : " double-click"));
            auto& p = parameter (c.id);
            // Every knob is first moved away from its default, so a return is visible.
            p.setValueNotifyingHost (0.4f);
            const auto centre = c.slider->getLocalBounds().getCentre().toFloat();

            if (alt)
            {
                // The press carries alt and the left button, and the release carries alt only, as
                // in a real alt-click.
                const auto mods = juce::ModifierKeys (juce::ModifierKeys::altModifier | juce::ModifierKeys::leftButtonModifier);
                c.slider->mouseDown (mouseEvent (*c.slider, centre, mods));
                c.slider->mouseUp (mouseEvent (*c.slider, centre, juce::ModifierKeys::altModifier));
            }
            else
            {
                c.slider->mouseDoubleClick (mouseEvent (*c.slider, centre, juce::ModifierKeys::leftButtonModifier, 2));
            }

            // Both the parameter and the slider must land on the default.
            EXPECT_NEAR (p.convertFrom0to1 (p.getValue()), c.expected, 1e-3);
            EXPECT_NEAR (c.slider->getValue(), c.expected, 1e-3);
        }
}

TEST_F (EditorFixture, FilterAndMixKnobsShowTheirUnitOnce)
{
    for (auto* knob : { &EditorAccess::hpfKnob (*editor), &EditorAccess::lpfKnob (*editor) })
    {
        knob->setValue (1000.0);
        // At 1000 the unit must appear only once and must end the text.
        const auto text = knob->getTextFromValue (knob->getValue());
        EXPECT_EQ (text.indexOfIgnoreCase ("hz"), text.lastIndexOfIgnoreCase ("hz")) << text;
        EXPECT_TRUE (text.endsWithIgnoreCase ("hz")) << text;
    }

    EditorAccess::mixKnob (*editor).setValue (50.0);
    EXPECT_EQ (EditorAccess::mixKnob (*editor).getTextFromValue (50.0), "50%");
    // 0 on the high-pass knob reads OFF, which matches its filter-off default above.
    EXPECT_EQ (EditorAccess::hpfKnob (*editor).getTextFromValue (0.0).trim().toUpperCase(), "OFF");
}

TEST_F (EditorFixture, SaturationSlidersWriteTheProcessorsScalesAtOnce)
{
    auto& bite = EditorAccess::biteSaturationSlider (*editor);
    auto& drive = EditorAccess::driveSaturationSlider (*editor);

    // With a fresh editor the processor's bite scale starts at 2.5 and its drive scale at 7.5; the
    // slider text shows two decimals followed by an x.
    EXPECT_FLOAT_EQ (processor->getBiteSaturationScale(), 2.5f);
    EXPECT_FLOAT_EQ (processor->getDriveSaturationScale(), 7.5f);
    EXPECT_EQ (bite.getTextFromValue (2.5), "2.50x");

    bite.setValue (0.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (processor->getBiteSaturationScale(), 0.0f);
    // The drive slider's lower bound is 0.25, so asking it for 0 gives 0.25, while the bite slider
    // accepts 0.
    drive.setValue (0.0, juce::sendNotificationSync); // clamped by the slider's range
    EXPECT_FLOAT_EQ (processor->getDriveSaturationScale(), 0.25f);
    drive.setValue (12.34, juce::sendNotificationSync);
    EXPECT_NEAR (processor->getDriveSaturationScale(), 12.34f, 1e-5);

    // A double-click returns drive to 7.5, in the processor and in the slider text alike.
    drive.mouseDoubleClick (mouseEvent (drive, drive.getLocalBounds().getCentre().toFloat(),
                                        juce::ModifierKeys::leftButtonModifier, 2));
    EXPECT_FLOAT_EQ (processor->getDriveSaturationScale(), 7.5f);
    EXPECT_EQ (drive.getTextFromValue (drive.getValue()), "7.50x");
}

TEST_F (EditorFixture, ANewEditorResetsTheSaturationScales)
{
    EditorAccess::biteSaturationSlider (*editor).setValue (9.0);
    EditorAccess::driveSaturationSlider (*editor).setValue (1.0);
    // Building a new editor must put both scales back to their starting values, whatever the old
    // editor set.
    closeEditor();
    editor = std::make_unique<VornaAudioProcessorEditor> (*processor);

    EXPECT_FLOAT_EQ (processor->getBiteSaturationScale(), 2.5f);
    EXPECT_FLOAT_EQ (processor->getDriveSaturationScale(), 7.5f);
}

TEST_F (EditorFixture, DelayBoxWritesTheDelayInsideOneGestureAndFollowsIt)
{
    auto& p = parameter (ParamIds::msDelayForPhase);
    auto& box = EditorAccess::delayBox (*editor);
    p.setValueNotifyingHost (0.0f);

    {
        // Dragged far past the top: 6 ms, the end of the range.
        GestureCounter gestures (p);
        // A 2000-pixel drag upward overshoots, so the delay stops at 6 ms, the top of its range.
        drag (box, -2000.0f);
        EXPECT_NEAR (p.convertFrom0to1 (p.getValue()), 6.0f, 0.01f);
        EXPECT_EQ (gestures.begins, 1);
        EXPECT_EQ (gestures.ends, 1);
    }

    {
        GestureCounter gestures (p);
        // 375 pixels down moves half the range, from 6 to about 3 ms, so 750 pixels span the whole
        // 0 to 6 ms range.
        drag (box, 375.0f); // half the range down
        EXPECT_NEAR (p.convertFrom0to1 (p.getValue()), 3.0f, 0.05f);
        EXPECT_EQ (gestures.begins, 1);
        EXPECT_EQ (gestures.ends, 1);
    }

    // Automation reaches the box at its next poll.
    p.setValueNotifyingHost (p.convertTo0to1 (1.25f));
    // The box picks up the parameter by polling, so the test runs the message loop until the shown
    // value is within 0.006 of 1.25.
    EXPECT_TRUE (pumpUntil ([&] { return std::abs (box.getDisplayedValue() - 1.25f) < 0.006f; }))
        << box.getDisplayedValue();
}

TEST_F (EditorFixture, LimiterButtonCyclesOffSafeAggroInsideOneGesture)
{
    auto& p = parameter (ParamIds::limiterButton);
    // The limiter is a choice parameter, so its index can be set and read directly.
    auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&p);
    ASSERT_NE (choice, nullptr);

    *choice = 0;
    // Each click moves one step, from OFF to SAFE to AGGRO and back to OFF, and the button text
    // follows.
    const std::pair<int, const char*> expected[] = { { 1, "SAFE" }, { 2, "AGGRO" }, { 0, "OFF" } };

    for (auto [index, text] : expected)
    {
        GestureCounter gestures (p);
        EditorAccess::limiterModeButton (*editor).triggerClick();
        // index is copied into wanted because lambdas can't capture structured bindings before
        // C++20.
        pumpUntil ([&, wanted = index] { return choice->getIndex() == wanted; });
        EXPECT_EQ (choice->getIndex(), index);
        EXPECT_EQ (EditorAccess::limiterModeButton (*editor).getButtonText(), text);
        EXPECT_EQ (gestures.begins, 1);
        EXPECT_EQ (gestures.ends, 1);
    }
}
