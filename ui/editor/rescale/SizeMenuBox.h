#pragma once

#include "ui/kit/ClosableCallOutBox.h"

namespace nolRescale
{
// The invisible call-out box that holds the size menu inside the real editor. Escape and a click outside
// close the menu through the surface's guard (nolSig::ui::MenuGuard), which asks the surface to fade it out.
class SizeMenuBox final : public nolSig::ui::ClosableCallOutBox
{
public:
    SizeMenuBox (juce::Component& menu, juce::Rectangle<int> areaToPointTo, juce::Component& parent);

    // Puts any size menu among the editor's children back in front; for an editor that restacks its layers.
    static void bringToFrontIn (juce::Component& editor);

    static constexpr const char* componentId = "nolRescaleSizeMenu";

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SizeMenuBox)
};
} // namespace nolRescale
