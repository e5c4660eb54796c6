#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace nolRescale
{
class Surface;

// The invisible call-out box that holds the size menu inside the real editor. Escape and a click outside
// close the menu through the surface, which fades it out.
class SizeMenuBox final : public juce::CallOutBox
{
public:
    SizeMenuBox (juce::Component& menu, juce::Rectangle<int> areaToPointTo, juce::Component& parent, Surface& owner);

    bool keyPressed (const juce::KeyPress& key) override;
    void inputAttemptWhenModal() override;

    // Puts any size menu among the editor's children back in front; for an editor that restacks its layers.
    static void bringToFrontIn (juce::Component& editor);

    static constexpr const char* componentId = "nolRescaleSizeMenu";

private:
    Surface& owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SizeMenuBox)
};
} // namespace nolRescale
