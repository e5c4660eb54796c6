/*
 * Provides the fixtures for the automation tests: a small stereo-output processor with three
 * parameters, and an editor that places controls bound to them in various ways. The editor binds
 * some controls with attachments and tags others with a parameter property; in the AAX wrapper it
 * also gives two components deliberate tags, one index past every parameter and one for a
 * parameter that cannot be automated. Two helpers build platform key states and mouse events for
 * driving the editor.
 */
#include "AutomationTestSupport.h"

namespace vornaTest
{
namespace
{
juce::AudioProcessorValueTreeState::ParameterLayout makeTinyLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // Three parameters: "gain" is a float, "flip" a bool, and "fixed" a float marked not
    // automatable.
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "gain", 1 }, "Gain", 0.0f, 1.0f, 0.5f));
    layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "flip", 1 }, "Flip", false));
    layout.add (std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID { "fixed", 1 }, "Fixed", juce::NormalisableRange<float> (0.0f, 1.0f), 0.5f,
        juce::AudioParameterFloatAttributes().withAutomatable (false)));
    return layout;
}
} // namespace

TinyProcessor::TinyProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo()))
    , state (*this, nullptr, "TINY", makeTinyLayout())
{
}

ControlsEditor::ControlsEditor (juce::AudioProcessor& p, juce::AudioProcessorValueTreeState& state)
    : nolAaxAutomation::Editor (p)
{
    setSize (512, 528);

    for (auto* c : std::initializer_list<juce::Component*> { &knob, &flip, &disabledGroup, &textGroup, &bogus, &fixed,
                                                             &plain })
        addAndMakeVisible (c);

    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    knob.setBounds (10, 10, 100, 100);
    knob.addAndMakeVisible (knobLabel);
    knobLabel.setBounds (20, 20, 40, 20);
    // The label sits inside the knob and takes clicks itself, so a press on it lands on a child of
    // the bound control rather than on the knob.
    knobLabel.setInterceptsMouseClicks (true, true);
    flip.setBounds (120, 10, 60, 30);

    disabledGroup.setBounds (200, 10, 100, 100);
    disabledGroup.addAndMakeVisible (disabledChild);
    disabledChild.setBounds (0, 0, 100, 100);
    // Disabled after its child is added, so the tagged child sits inside a disabled parent.
    disabledGroup.setEnabled (false);

    textGroup.setBounds (310, 10, 100, 100);
    textGroup.addAndMakeVisible (text);
    text.setBounds (0, 0, 100, 100);

    bogus.setBounds (10, 120, 50, 50);
    fixed.setBounds (70, 120, 50, 50);
    plain.setBounds (130, 120, 50, 50);

    knobAttachment = nolAaxAutomation::attachSliderToParameter (state, "gain", knob);
    flipAttachment = nolAaxAutomation::attachButtonToParameter (state, "flip", flip);
    nolAaxAutomation::tagComponentWithParameter (disabledChild, state, "gain");
    nolAaxAutomation::tagComponentWithParameter (textGroup, state, "gain");

    if (p.wrapperType == juce::AudioProcessor::wrapperType_AAX)
    {
        // Only in the AAX wrapper: 99 lies past the three parameters' indices, and "fixed" gets
        // its real index even though it cannot be automated.
        bogus.getProperties().set (nolAaxAutomation::parameterProperty(), 99);
        fixed.getProperties().set (nolAaxAutomation::parameterProperty(),
                                   state.getParameter ("fixed")->getParameterIndex());
    }
}

ControlsEditor::~ControlsEditor()
{
    // Runs before the members are destroyed, so the attachments let go while the knob and button
    // they are bound to still exist.
    knobAttachment.reset();
    flipAttachment.reset();
}

// Positional flags in the order ctrl, windows key, left button, shift, alt, right button, middle
// button; a swapped argument sets the wrong key.
nolSig::platform::PhysicalKeyState keys (bool ctrl, bool windowsKey, bool left, bool shift, bool alt, bool right,
                                         bool middle)
{
    nolSig::platform::PhysicalKeyState state;
    state.ctrl = ctrl;
    state.windowsKey = windowsKey;
    state.leftButton = left;
    state.shift = shift;
    state.alt = alt;
    state.rightButton = right;
    state.middleButton = middle;
    return state;
}

juce::MouseEvent makeMouseEvent (juce::Component& component, juce::Point<int> position, juce::ModifierKeys mods)
{
    const auto now = juce::Time::getCurrentTime();
    const auto pos = position.toFloat();
    // The component is both event and originator, and the same position and time serve as the
    // mouse-down, with one click.
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), pos, mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &component, &component, now, pos, now, 1, false);
}
} // namespace vornaTest
