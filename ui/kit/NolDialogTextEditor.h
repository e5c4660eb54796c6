#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace NolDialog
{
// A text field that lets its dialog act on Return, and leaves Escape to the dialog, which cancels.
class NolDialogTextEditor : public juce::TextEditor
{
public:
    NolDialogTextEditor() = default;
    ~NolDialogTextEditor() override;

    bool keyPressed (const juce::KeyPress& key) override;
    void returnPressed() override;

    std::function<void()> onReturnPressed;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NolDialogTextEditor)
};
} // namespace NolDialog
