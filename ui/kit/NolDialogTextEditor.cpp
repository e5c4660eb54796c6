#include "ui/kit/NolDialogTextEditor.h"

namespace NolDialog
{
NolDialogTextEditor::~NolDialogTextEditor()
{
    onReturnPressed = nullptr;
}

void NolDialogTextEditor::returnPressed()
{
    if (onReturnPressed != nullptr)
        onReturnPressed();
    else
        juce::TextEditor::returnPressed();
}
} // namespace NolDialog
