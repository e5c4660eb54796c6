#include "SizeMenuBox.h"

#include "RescaleSurface.h"

namespace nolRescale
{
SizeMenuBox::SizeMenuBox (juce::Component& menu, juce::Rectangle<int> areaToPointTo, juce::Component& parent,
                          Surface& ownerSurface)
    : juce::CallOutBox (menu, areaToPointTo, &parent)
    , owner (ownerSurface)
{
    setComponentID (componentId);
}

bool SizeMenuBox::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() != juce::KeyPress::escapeKey)
        return false;

    owner.closeSizeMenu();
    return true;
}

void SizeMenuBox::inputAttemptWhenModal() { owner.closeSizeMenu(); }

void SizeMenuBox::bringToFrontIn (juce::Component& editor)
{
    for (auto* child : editor.getChildren())
        if (child->getComponentID() == componentId && dynamic_cast<SizeMenuBox*> (child) != nullptr)
        {
            child->toFront (false);
            return;
        }
}
} // namespace nolRescale
