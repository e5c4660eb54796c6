/*
 * Stores a parameter index in a control's properties under one shared identifier, and decides
 * whether held keys form an automation click. The attach helpers create a standard value-tree
 * attachment and then tag the control, so a control bound through them can later be found by
 * findParameterAt. Tagging does nothing outside the AAX wrapper.
 */
#include "AutomationTags.h"

namespace nolAaxAutomation
{
const juce::Identifier& parameterProperty()
{
    // A function-local static, created on the first call and shared by every tag and lookup.
    static const juce::Identifier id { "nolAaxAutomationParameter" };
    return id;
}

bool isAutomationClick (const nolSig::platform::PhysicalKeyState& state) noexcept
{
    // The left button is not tested here; the shield's hitTest and mouseDown check it separately.
    return state.ctrl && state.windowsKey && ! state.shift && ! state.rightButton && ! state.middleButton;
}

bool getAutomationClickModifiers()
{
    return isAutomationClick (nolSig::platform::readPhysicalKeyState());
}

void tagComponentWithParameter (juce::Component& component, juce::AudioProcessorValueTreeState& state,
                                const juce::String& parameterId)
{
    if (state.processor.wrapperType != juce::AudioProcessor::wrapperType_AAX)
        return;

    // The old tag is removed first, so re-tagging with an unknown or non-automatable id leaves the
    // control untagged.
    component.getProperties().remove (parameterProperty());

    // The stored value is the parameter's position in the processor's parameter list, which
    // findParameterAt checks against getParameters().
    if (auto* parameter = state.getParameter (parameterId); parameter != nullptr && parameter->isAutomatable())
        component.getProperties().set (parameterProperty(), parameter->getParameterIndex());
}

std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>
attachSliderToParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                         juce::Slider& slider)
{
    // The attachment is made first; tagging does not depend on it and is skipped outside AAX.
    auto attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, parameterId,
                                                                                              slider);
    tagComponentWithParameter (slider, state, parameterId);
    return attachment;
}

std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>
attachButtonToParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                         juce::Button& button)
{
    auto attachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, parameterId,
                                                                                              button);
    tagComponentWithParameter (button, state, parameterId);
    return attachment;
}
} // namespace nolAaxAutomation
