#include "ui/kit/NolDialogTextEditor.h"

namespace NolDialog
{
NolDialogTextEditor::~NolDialogTextEditor()
{
    onReturnPressed = nullptr;
}

bool NolDialogTextEditor::keyPressed (const juce::KeyPress& key)
{
    // Not consumed: the key travels on to the dialog host.
    if (key.isKeyCode (juce::KeyPress::escapeKey))
        return false;

    return juce::TextEditor::keyPressed (key);
}

void NolDialogTextEditor::returnPressed()
{
    if (onReturnPressed != nullptr)
        onReturnPressed();
    else
        juce::TextEditor::returnPressed();
}
} // namespace NolDialog
