#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace nolRescale
{
// Makes the call-out box around the size menu invisible: no background, no border, so only the menu's own
// panel shows.
class SizeMenuLook final : public juce::LookAndFeel_V4
{
public:
    void drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&, juce::Image&) override {}
    int getCallOutBoxBorderSize (const juce::CallOutBox&) override { return 0; }
};
} // namespace nolRescale
