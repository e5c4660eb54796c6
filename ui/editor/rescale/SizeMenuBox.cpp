/*
 * Builds the call-out box that carries the size menu and tags it with an ID so that it can be
 * found among an editor's children.
 */
#include "SizeMenuBox.h"

namespace nolRescale
{
SizeMenuBox::SizeMenuBox (juce::Component& menu, juce::Rectangle<int> areaToPointTo, juce::Component& parent)
    : nolSig::ui::ClosableCallOutBox (menu, areaToPointTo, &parent)
{
    setComponentID (componentId);
}

void SizeMenuBox::bringToFrontIn (juce::Component& editor)
{
    // Only the first child that has the ID and is a SizeMenuBox is raised, and toFront(false)
    // leaves focus alone.
    for (auto* child : editor.getChildren())
        if (child->getComponentID() == componentId && dynamic_cast<SizeMenuBox*> (child) != nullptr)
        {
            child->toFront (false);
            return;
        }
}
} // namespace nolRescale
