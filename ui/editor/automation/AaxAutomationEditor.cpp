/*
 * Builds the gesture shield only when the processor runs under the AAX wrapper, sizes it to the
 * editor and registers it as a listener of the editor so it follows later resizes and child
 * changes. The host's parameter question is answered from the index the shield kept from its last
 * press, and key reads go through a replaceable function.
 */
#include "AaxAutomationEditor.h"

#include "GestureShield.h"

namespace nolAaxAutomation
{
Editor::Editor (juce::AudioProcessor& p)
    : juce::AudioProcessorEditor (p)
    , keyStateSource (nolSig::platform::readPhysicalKeyState)
{
    // Outside AAX the shield stays null, so getControlParameterIndex answers -1 for every control.
    if (p.wrapperType != juce::AudioProcessor::wrapperType_AAX)
        return;

    gestureShield = std::make_unique<GestureShield> (*this);
    addAndMakeVisible (*gestureShield);
    // Later changes to the editor's size reach the shield through componentMovedOrResized, which
    // sets these bounds again.
    gestureShield->setBounds (0, 0, getWidth(), getHeight());
    addComponentListener (gestureShield.get());
}

Editor::~Editor()
{
    if (gestureShield != nullptr)
    {
        // The listener is removed before the shield is destroyed.
        removeComponentListener (gestureShield.get());
        gestureShield.reset();
    }
}

int Editor::getControlParameterIndex (juce::Component& component)
{
    if (gestureShield != nullptr && &component == gestureShield.get())
        return gestureShield->clickedParameterIndex;

    return -1;
}

void Editor::setKeyStateSource (std::function<nolSig::platform::PhysicalKeyState()> source)
{
    // An empty function restores the default device reader, so readKeyState always has something
    // to call.
    keyStateSource = source != nullptr ? std::move (source) : nolSig::platform::readPhysicalKeyState;
}

nolSig::platform::PhysicalKeyState Editor::readKeyState() const
{
    return keyStateSource();
}
} // namespace nolAaxAutomation
