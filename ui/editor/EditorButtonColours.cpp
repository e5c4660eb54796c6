/*
 * Gives fill-and-text colour pairs for toggle buttons and the limiter's three modes, and advances
 * a three-way parameter by one step, writing the result back to the host.
 */
#include "EditorButtonColours.h"

#include "ui/kit/Palette.h"

std::pair<juce::Colour, juce::Colour> getButtonStateColours (bool on)
{
    return { juce::Colour (on ? palette::accent : palette::charcoal), juce::Colours::white };
}

std::pair<juce::Colour, juce::Colour> getLimiterModeColours (int mode)
{
    switch (mode)
    {
        case 1:
            return { juce::Colour (palette::paleGrey), juce::Colours::white };
        case 2:
            return { juce::Colour (palette::paleGrey), juce::Colour (palette::charcoal) };
        default:
            return { juce::Colour (palette::charcoal), juce::Colours::white };
    }
}

int cycleChoiceParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId)
{
    auto* parameter = state.getParameter (parameterId);

    // Without such a parameter nothing is written and 1 is returned.
    if (parameter == nullptr)
        return 1;

    int index = 0;

    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter))
        index = choice->getIndex();
    else
        index = juce::roundToInt (parameter->convertFrom0to1 (parameter->getValue()));

    // Clamping first means 2 wraps to 0, and an out-of-range 5 also lands on 0. The single
    // begin/end gesture makes the host see one change.
    const int next = (juce::jlimit (0, 2, index) + 1) % 3;
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) next));
    parameter->endChangeGesture();
    return next;
}
