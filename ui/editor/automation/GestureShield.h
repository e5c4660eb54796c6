#pragma once

#include "AaxAutomationEditor.h"

namespace nolAaxAutomation
{
struct ParameterLookup
{
    bool found = false;
    int index = -1; // -1 when found on a tag that names no automatable parameter
};

// Lays over the whole editor and stays its front-most child. It takes a mouse-down only while an automation
// click is made on a tagged, enabled control; every other click passes through to the controls below.
class Editor::GestureShield final : public juce::Component, public juce::ComponentListener
{
public:
    explicit GestureShield (Editor& owner);
    ~GestureShield() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override {}
    void mouseDoubleClick (const juce::MouseEvent&) override {}
    bool hitTest (int x, int y) override;

    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;
    void componentChildrenChanged (juce::Component& component) override;

    int clickedParameterIndex = -1;
    Editor* owner = nullptr;
    bool lookupActive = false;
    bool raiseActive = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GestureShield)
};

// The tagged control under a point of the shield, looking through the shield itself.
ParameterLookup findParameterAt (Editor::GestureShield& shield, juce::Point<int> point);
} // namespace nolAaxAutomation
