#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace NolDialog
{
// A text field that lets its dialog act on Return.
class NolDialogTextEditor : public juce::TextEditor
{
public:
    NolDialogTextEditor() = default;
    ~NolDialogTextEditor() override;

    void returnPressed() override;

    std::function<void()> onReturnPressed;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NolDialogTextEditor)
};
} // namespace NolDialog
