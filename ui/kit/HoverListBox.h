#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NolDialog
{
// A list box that keeps track of the row under the mouse, for the rows' hover look.
class HoverListBox : public juce::ListBox
{
public:
    HoverListBox (const juce::String& componentName, juce::ListBoxModel* model);
    ~HoverListBox() override;

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void resized() override;

    void updateHoverRow (const juce::MouseEvent& event);
    void attachToViewContent();

    int hoveredRow = -1;

private:
    juce::Component::SafePointer<juce::Component> viewContent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HoverListBox)
};
} // namespace NolDialog
