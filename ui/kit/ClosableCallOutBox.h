#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace nolSig::ui
{
// A call-out box that takes no click once told to stop intercepting them (a menu fading out as it closes):
// the framework's call-out box tests hits against its outline alone and ignores that setting.
class ClosableCallOutBox : public juce::CallOutBox
{
public:
    using juce::CallOutBox::CallOutBox;

    bool hitTest (int x, int y) override;
};
} // namespace nolSig::ui
