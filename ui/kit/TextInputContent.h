#pragma once

#include "ui/kit/BarButton.h"
#include "ui/kit/ModalMessageLabel.h"
#include "ui/kit/NolDialogTextEditor.h"
#include "ui/kit/NolModalContent.h"

#include <functional>

namespace NolDialog
{
// Asks for one line of text: title, message, a centred text field and a confirm and a CANCEL button.
// Return in the text field calls onSubmit and stays the field's, so the host does not act on it too;
// Escape in the field reaches the host, which cancels.
class TextInputContent : public NolModalContent
{
public:
    TextInputContent (const juce::String& title, const juce::String& message, const juce::String& initialText);
    ~TextInputContent() override;

    bool acceptsReturnKey (const juce::KeyPress& key) override;
    void resized() override;

    juce::Label& getHeaderLabel() noexcept { return headerLabel; }
    juce::Label& getTitleLabel() noexcept { return titleLabel; }
    nolSig::ui::ModalMessageLabel& getMessageLabel() noexcept { return messageLabel; }

    std::function<void()> onSubmit;
    NolDialogTextEditor textEditor;
    BarButton confirmButton;
    BarButton cancelButton;

protected:
    void layOutHeaderRow (int hh);

    juce::Label headerLabel;
    juce::Label titleLabel;
    nolSig::ui::ModalMessageLabel messageLabel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextInputContent)
};
} // namespace NolDialog
